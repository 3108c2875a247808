// Two processes on one data directory: the second says so in one line, exits with code 1
// and touches none of the files.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/disk_support.hpp"
#include "support/run_binary.hpp"

namespace vornisk {
namespace {

// The refused run must leave these exact bytes behind, so the tests compare the text itself and
// not the parsed values.
const std::string playerSettings = R"({"theme": "Night", "highscores": {"7x10 10*": 65.25}})";

// Only the middle of the message: callers search for it in longer output, or add the "vornisk: "
// prefix and the newline to compare the whole output.
std::string in_use_line(const std::filesystem::path& dir)
{
    return "the data directory " + dir.string() + " is in use by another instance";
}

// An empty script outside the data directories.
std::string empty_script()
{
    // Static, so the one directory outlives every run that is handed its path. Kept apart from the
    // data directories, the script never shows up in their entry lists.
    static const test::TempDir scripts("empty-script");
    scripts.write("empty.txt", "");
    return (scripts / "empty.txt").string();
}

std::string quick_run(const std::filesystem::path& dataDir)
{
    return "--headless --window 320x200 --script '" + empty_script() + "' --data-dir '" + dataDir.string() + "'";
}

TEST(TwoInstances, WhileTheDirectoryIsHeldAnotherInstanceExitsWithCodeOneAndWritesNothing)
{
    test::TempDir dir("held");
    dir.write("save.json", playerSettings);
    // This test process itself plays the first instance; the pointer lets the lock be given up
    // halfway through the test.
    auto holder = std::make_unique<DiskFiles>(dir.path.string());
    std::string reason;
    ASSERT_EQ(holder->lock(reason), DiskFiles::Lock::held);
    // Listed after locking, so whatever taking the lock adds to the directory is in both lists.
    const auto before = dir.entries();

    const std::string arguments = quick_run(dir.path);
    const test::BinaryRun run = test::run_binary("held", arguments, "");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(in_use_line(dir.path)), std::string::npos) << run.output;
    EXPECT_EQ(dir.bytes("save.json"), playerSettings);
    EXPECT_EQ(dir.entries(), before);

    // With the holder gone the same arguments succeed, which shows that the lock alone caused the
    // exit code 1 above.
    holder.reset();
    const test::BinaryRun free = test::run_binary("held", arguments, "");
    EXPECT_EQ(free.exitCode, 0) << free.output;
}

TEST(TwoInstances, ASecondGameOnTheDirectoryOfARunningOneIsRefused)
{
    // The dump is the signal that start-up is over; the million frames after it keep the game
    // running until it is killed.
    test::TempDir dir("two-games");
    // The window watch writes the settings within the first 30 frames or so.
    std::ofstream(dir / "first.txt") << "frames 60\ndump ready.json\nframes 1000000\n";
    // Forked by hand because this game has to stay alive while the second one runs.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int out = ::open((dir / "first-output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // The relative names, data, first.txt and ready.json, all resolve inside the temporary
        // directory after this.
        if (::chdir(dir.path.c_str()) == 0) {
            ::execl(VORNISK_BINARY, VORNISK_BINARY, "--headless", "--window", "320x200", "--data-dir", "data",
                    "--script", "first.txt", static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    // The first game is past its start-up once it has written its dump; a loaded machine may
    // take a while to get there.
    for (int i = 0; i < 2400 && !std::filesystem::exists(dir / "ready.json"); ++i) {
        // 2400 rounds of 50 ms give the game up to 120 seconds; the loop ends as soon as the dump
        // exists.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(std::filesystem::exists(dir / "ready.json"));

    // The first game was given the relative path data and this one gets the longer path: two
    // spellings of one directory, so comparing the text could not find the clash.
    const test::BinaryRun second =
        test::run_binary("two-games-second", quick_run(dir / "data"), "");
    int status = 0;
    // With WNOHANG, waitpid returns 0 only while the child is still running. It has to be asked
    // before the kill, which would hide an early exit.
    const bool firstStillRuns = ::waitpid(first, &status, WNOHANG) == 0;
    ::kill(first, SIGKILL);
    ::waitpid(first, &status, 0);
    // Checked after the kill and the wait, so a failure here leaves no game behind.
    ASSERT_TRUE(firstStillRuns) << "the first game ended before the second started";
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find(in_use_line(dir / "data")), std::string::npos) << second.output;
    // The first game's settings, written soon after its start, are whole.
    ASSERT_TRUE(std::filesystem::exists(dir / "data/save.json"));
    EXPECT_TRUE(nlohmann::json::accept(dir.bytes("data/save.json")));
}

TEST(TwoInstances, ALockFileThePlayerCannotWriteStillLocks)
{
    test::TempDir dir("read-only-lock");
    dir.write(DiskFiles::lockFile, "");
    std::filesystem::permissions(dir / DiskFiles::lockFile, std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::others_read);
    // Permission bits do not stop root: the second instance then runs as nobody.
    std::string launcher;
    if (::geteuid() == 0) {
        // A trial run with the harmless command true: where the switch of user fails, the test is
        // skipped instead of mistaking that failure for a refused start.
        if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0) {
            GTEST_SKIP() << "running as root, and setpriv cannot drop to the user nobody";
        }
        launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    auto holder = std::make_unique<DiskFiles>(dir.path.string());
    std::string reason;
    ASSERT_EQ(holder->lock(reason), DiskFiles::Lock::held) << reason;
    const auto before = dir.entries();

    const test::BinaryRun run = test::run_binary("read-only-lock", quick_run(dir.path), "", true, launcher);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The whole output is compared, so an extra complaint about the read-only file would fail too.
    EXPECT_EQ(run.output, "vornisk: " + in_use_line(dir.path) + "\n");
    EXPECT_EQ(dir.entries(), before);
}

TEST(TwoInstances, AnEntryThatIsNoFileInPlaceOfTheLockFileIsMovedAsideAndTheLockHolds)
{
    const std::vector<std::pair<const char*, std::function<void(const test::TempDir&)>>> entries = {
        {"a directory",
         [](const test::TempDir& dir) {
             std::filesystem::create_directory(dir / DiskFiles::lockFile);
             dir.write("vornisk.lock/inside", "kept");
         }},
        {"a link", [](const test::TempDir& dir) { std::filesystem::create_symlink("elsewhere", dir / DiskFiles::lockFile); }},
        {"a FIFO", [](const test::TempDir& dir) { ASSERT_EQ(::mkfifo((dir / DiskFiles::lockFile).c_str(), 0644), 0); }},
    };
    for (const auto& [what, make] : entries) {
        SCOPED_TRACE(what);
        test::TempDir dir("lock-entry");
        make(dir);
        // symlink_status looks at the entry itself; following the link, whose target is not there,
        // would report nothing found.
        const auto kind = std::filesystem::symlink_status(dir / DiskFiles::lockFile).type();
        test::LogLines log;
        auto holder = std::make_unique<DiskFiles>(dir.path.string());
        std::string reason;
        ASSERT_EQ(holder->lock(reason), DiskFiles::Lock::held) << reason;
        EXPECT_EQ(log.lines,
                  std::vector<std::string>{"vornisk.lock: not a regular file, moved aside to vornisk.lock.bad"});
        // The same type under the new name shows that the entry itself was moved, not replaced by
        // a plain file.
        EXPECT_EQ(std::filesystem::symlink_status(dir / "vornisk.lock.bad").type(), kind);
        EXPECT_EQ(dir.bytes(DiskFiles::lockFile), "");

        // The lock file is a regular one by now, so the second instance prints the refusal alone,
        // with no line about moving anything.
        const test::BinaryRun run = test::run_binary("lock-entry", quick_run(dir.path), "");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(run.output, "vornisk: " + in_use_line(dir.path) + "\n");
    }
}

} // namespace
} // namespace vornisk

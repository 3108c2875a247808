// Files written by the writer threads: the newest content wins, a removal or a plain write
// supersedes what still waits, other files go beside a held-up one, the end writes what is
// left, failures are logged as before.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/disk_support.hpp"

namespace vornisk {
namespace {

using test::FailingCalls;
using test::HeldSyncs;
using test::LogLines;
using test::TempDir;

// The contents the writer made, in order; each content notes itself when it is made.
struct Made {
    std::function<std::string()> content(const std::string& text)
    {
        return [this, text] {
            const std::lock_guard<std::mutex> hold(mutex);
            texts.push_back(text);
            return text;
        };
    }
    std::vector<std::string> seen()
    {
        const std::lock_guard<std::mutex> hold(mutex);
        return texts;
    }
    std::mutex mutex;
    std::vector<std::string> texts;
};

TEST(BackgroundWrites, TheNewestContentTakesThePlaceOfOneStillWaitingAndReadsSeeIt)
{
    TempDir dir("newest");
    Made made;
    HeldSyncs held;
    DiskFiles files(dir.path.string());
    files.set_system_calls(&held);
    ASSERT_TRUE(files.replace_in_background("game.json", made.content("first")));
    held.wait_for_a_held_sync();
    files.replace_in_background("game.json", made.content("second"));
    files.replace_in_background("game.json", made.content("third"));
    EXPECT_FALSE(files.replace_in_background("../game.json", made.content("elsewhere")));
    held.let_through();
    // A read waits for the writes of its file.
    EXPECT_EQ(files.read("game.json"), "third");
    EXPECT_EQ(made.seen(), (std::vector<std::string>{"first", "third"})) << "the second was never made";
    EXPECT_EQ(dir.entries(), std::set<std::string>{"game.json"});
}

// A folder whose writer is busy with a save of the game, held at its sync: the next save of the
// game waits behind it (other files would be written beside it).
struct BusyWriter {
    explicit BusyWriter(const std::string& name) : dir(name)
    {
        files->set_system_calls(&held);
        files->replace_in_background("game.json", made.content("first game"));
        held.wait_for_a_held_sync();
    }
    TempDir dir;
    Made made;
    HeldSyncs held{"game.json"};
    std::unique_ptr<DiskFiles> files = std::make_unique<DiskFiles>(dir.path.string());
};

TEST(BackgroundWrites, ARemovalOrAPlainWriteDropsTheWriteStillWaiting)
{
    for (const bool removal : {true, false}) {
        SCOPED_TRACE(removal ? "removal" : "plain write");
        BusyWriter busy("superseded");
        busy.files->replace_in_background("game.json", busy.made.content("older game"));
        // Both wait for the write under way, so they are made beside the test, which lets it
        // through.
        std::thread superseding([&] {
            if (removal) {
                busy.files->remove("game.json");
            } else {
                EXPECT_TRUE(busy.files->replace("game.json", "newer game"));
            }
        });
        busy.held.let_through();
        superseding.join();
        busy.files->finish_writes();
        EXPECT_EQ(busy.dir.bytes("game.json"), removal ? "(none)" : "newer game") << "nothing older lands after it";
    }
}

TEST(BackgroundWrites, OtherFilesAreWrittenBesideASaveThatIsHeldUp)
{
    BusyWriter busy("beside");
    // Only the game's syncs are held: a read that waited for the game's write would never end.
    busy.files->replace_in_background("save.json", busy.made.content("settings"));
    busy.files->replace_in_background("stats.json", busy.made.content("stats"));
    EXPECT_EQ(busy.files->read("save.json"), "settings");
    EXPECT_EQ(busy.files->read("stats.json"), "stats");
    EXPECT_EQ(busy.dir.bytes("game.json"), "(none)");
    busy.held.let_through();
    EXPECT_EQ(busy.files->read("game.json"), "first game");
}

TEST(BackgroundWrites, TheEndOfTheFilesWritesWhatStillWaits)
{
    BusyWriter busy("end");
    busy.files->replace_in_background("game.json", busy.made.content("last game"));
    busy.held.let_through();
    busy.files.reset();
    EXPECT_EQ(busy.dir.bytes("game.json"), "last game");
    EXPECT_EQ(busy.made.seen(), (std::vector<std::string>{"first game", "last game"}));
}

TEST(BackgroundWrites, AFailureOnTheWriterIsLoggedAsAWriteAtOnceWouldBeAndKeepsTheOldFile)
{
    const std::string oldBytes = R"({"save_version": 0, "time": 1})";
    const std::string newBytes = R"({"save_version": 0, "grid": {"cleared": ")" + std::string(5000, 'A') + "\"}}";
    int tried = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        TempDir dir("writer-fails");
        dir.write("game.json", oldBytes);
        DiskFiles files(dir.path.string());
        FailingCalls calls;
        calls.failAt = n;
        calls.maxWrite = 1000;
        files.set_system_calls(&calls);
        LogLines log;
        files.replace_in_background("game.json", [&] { return newBytes; });
        files.finish_writes();
        if (calls.calls < n) {
            EXPECT_EQ(dir.bytes("game.json"), newBytes);
            EXPECT_TRUE(log.lines.empty());
            break;
        }
        ++tried;
        EXPECT_EQ(dir.entries(), std::set<std::string>{"game.json"});
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("game.json"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(std::strerror(EIO)), std::string::npos) << log.lines[0];
        // Only a failed sync of the directory comes after the rename.
        const bool kept = log.lines[0].find("(the old file is kept)") != std::string::npos;
        EXPECT_EQ(dir.bytes("game.json"), kept ? oldBytes : newBytes);
    }
    EXPECT_EQ(tried, 11);

    // A content that cannot be made (no memory for it) is a failed write too, and the writer
    // goes on with the next one.
    TempDir dir("content-fails");
    dir.write("game.json", oldBytes);
    DiskFiles files(dir.path.string());
    LogLines log;
    files.replace_in_background("game.json", []() -> std::string { throw std::runtime_error("out of memory"); });
    files.finish_writes();
    EXPECT_EQ(log.lines, std::vector<std::string>{"Could not write game.json: out of memory (the old file is kept)"});
    EXPECT_EQ(dir.bytes("game.json"), oldBytes);
    files.replace_in_background("game.json", [&] { return newBytes; });
    EXPECT_EQ(files.read("game.json"), newBytes);
}

} // namespace
} // namespace vornisk

// Files on disk: every failing step of a save keeps the old file, temporary files cannot be
// redirected or left behind, reads refuse what is no file, one instance per directory.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>
#include <string>

#include <sys/stat.h>

#include "support/disk_support.hpp"

namespace vornisk {
namespace {

using test::FailingCalls;
using test::LogLines;
using test::TempDir;

// Drives DiskFiles against real temporary directories and compares the exact bytes and directory
// entries afterwards. FailingCalls stands between DiskFiles and the system to make a chosen call
// fail, shorten writes or deny a path, and LogLines collects what was logged. Saves are followed
// from the temporary file through the rename to the change callback, including saves through
// links. Further tests cover bounded reads, moving files aside under fresh names, and the
// directory lock, which lasts as long as the instance holding it.
TEST(DiskFiles, AFailureAtAnyStepOfASaveKeepsTheOldFileWholeAndLeavesNoTemporaryFile)
{
    const std::string oldBytes = R"({"theme": "Night", "highscores": {"7x10 10*": 65.25}})";
    // This comes to 5044 bytes, so at 1000 bytes per write it needs six writes, and the failing
    // call can fall between any two of them.
    std::string newBytes = R"({"save_version": 0, "grid": {"cleared": ")" + std::string(5000, 'A') + "\"}}";
    for (const std::string name : {"save.json", "game.json"}) {
        int tried = 0;
        // The loop has no upper bound. It fails call 1, then call 2 and so on, and ends through
        // the break once n is larger than the number of calls a save makes.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(name + ", failing call " + std::to_string(n));
            // Each round gets a new directory, so nothing left by one failure can hide or cause
            // another.
            TempDir dir("fail-nth");
            dir.write(name, oldBytes);
            DiskFiles files(dir.path.string());
            FailingCalls calls;
            calls.failAt = n;
            calls.maxWrite = 1000;
            files.set_system_calls(&calls);
            // The web build copies the directory to the browser's storage on each change.
            int changes = 0;
            files.set_on_change([&changes] { ++changes; });
            LogLines log;
            const bool written = files.replace(name, newBytes);
            EXPECT_EQ(changes, written ? 1 : 0) << "a change is told exactly when the new file is in place";
            // Fewer calls than n means the planned failure was never reached. With 11 calls in a
            // save this happens at n = 12.
            if (calls.calls < n) {
                // Every call went through: the save itself works.
                EXPECT_TRUE(written);
                EXPECT_EQ(dir.bytes(name), newBytes);
                EXPECT_TRUE(log.lines.empty());
                break;
            }
            ++tried;
            // The single entry shows that the temporary file was removed, whichever step failed.
            EXPECT_EQ(dir.entries(), std::set<std::string>{name});
            // Failing before the rename keeps the old file; failing the directory sync after it
            // leaves the new one in place. Never anything in between.
            EXPECT_EQ(dir.bytes(name), written ? newBytes : oldBytes);
            // Exactly one line per failed step, even when the new file is already in place, and it
            // must give both the file name and the system's reason.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find(std::strerror(EIO)), std::string::npos) << log.lines[0];
        }
        // Create, six writes, sync, rename, directory open and sync.
        EXPECT_EQ(tried, 11) << name;
    }
}

TEST(DiskFiles, TemporaryNamesCannotRedirectOrBlockAWriteAndStaleOnesGoAtTheLock)
{
    TempDir dir("temporaries");
    dir.write("victim.txt", "the player's notes");
    // A save that opened this plain .tmp name would follow the link and overwrite the victim's
    // text.
    std::filesystem::create_symlink(dir / "victim.txt", dir / "save.json.tmp");
    // A directory under the other plain .tmp name would make opening it for writing fail, so the
    // save of game.json must not depend on that name.
    std::filesystem::create_directory(dir / "game.json.tmp");
    dir.write("game.json.tmp-Ab12Cd", "half a game");
    std::filesystem::create_symlink(dir / "victim.txt", dir / "save.json.tmp-zzzzzz");
    // This ends in .tmp but belongs to no saved file, so the cleanup has to leave it alone.
    dir.write("notes.tmp", "not ours");
    {
        DiskFiles files(dir.path.string());
        ASSERT_TRUE(files.replace("save.json", "{}"));
        ASSERT_TRUE(files.replace("game.json", "{\"save_version\": 0}"));
        EXPECT_EQ(dir.bytes("victim.txt"), "the player's notes");
        EXPECT_EQ(dir.bytes("save.json"), "{}");
        EXPECT_FALSE(std::filesystem::is_symlink(dir / "save.json"));

        std::string reason;
        // The lock comes after both saves, and the directory is listed only once the instance is
        // gone. The lock file is still expected then: releasing the lock does not delete it.
        ASSERT_EQ(files.lock(reason), DiskFiles::Lock::held);
    }
    // Our own leftovers (files and links, never their targets) are gone; a directory and
    // files of other names stay.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"game.json", "game.json.tmp", "notes.tmp", "save.json",
                                                     "victim.txt", DiskFiles::lockFile}));
    EXPECT_EQ(dir.bytes("victim.txt"), "the player's notes");
}

TEST(DiskFiles, ALinkIsWrittenThroughInItsFilesDirectoryAndALinkToNothingIsRefused)
{
    namespace fs = std::filesystem;
    const auto entries_of = [](const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    };
    {
        // A chain of two links, the second relative, to a file in another folder.
        TempDir dir("link-through");
        fs::create_directories(dir / "repo/config");
        dir.write("repo/config/vornisk.json", "old");
        // A relative target counts from the folder of the link itself, here repo. Taken from the
        // data directory it would be config/vornisk.json, which does not exist, and the save would
        // be refused.
        fs::create_symlink("config/vornisk.json", dir / "repo/current");
        fs::create_symlink(dir / "repo/current", dir / "save.json");
        DiskFiles files(dir.path.string());
        LogLines log;
        // Any failing step keeps the linked file whole and leaves no temporary file anywhere.
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE("failing call " + std::to_string(n));
            FailingCalls calls;
            calls.failAt = n;
            files.set_system_calls(&calls);
            const bool written = files.replace("save.json", "new");
            // A failure after the rename still returns true with the new bytes in place, so the
            // expected text depends on the result.
            EXPECT_EQ(dir.bytes("repo/config/vornisk.json"), written ? "new" : "old");
            // Puts the old text back, so that a later round cannot pass on bytes written by an
            // earlier one.
            dir.write("repo/config/vornisk.json", "old");
            EXPECT_EQ(entries_of(dir / "repo/config"), std::set<std::string>{"vornisk.json"});
        }
        // The last FailingCalls ended with its loop round, so the pointer to it must be cleared
        // before files is used again.
        files.set_system_calls(nullptr);
        // The failing rounds logged lines of their own; only those of the clean save may count
        // below.
        log.lines.clear();
        ASSERT_TRUE(files.replace("save.json", "new"));
        EXPECT_TRUE(log.lines.empty());
        EXPECT_TRUE(fs::is_symlink(dir / "save.json"));
        EXPECT_TRUE(fs::is_symlink(dir / "repo/current"));
        EXPECT_EQ(dir.bytes("repo/config/vornisk.json"), "new");
        EXPECT_EQ(files.read("save.json"), "new");
        // Both folders are listed, because a temporary file could be left beside the link as well
        // as beside the file it leads to.
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"repo", "save.json"}));
        EXPECT_EQ(entries_of(dir / "repo/config"), std::set<std::string>{"vornisk.json"});
    }
    // Each case builds its own save.json link in a fresh directory and gives the one complete log
    // line expected.
    struct Refused {
        const char* name;
        std::function<void(TempDir&)> setup;
        const char* line;
    };
    const Refused refused[] = {
        {"a link into a missing folder", [](TempDir& d) { fs::create_symlink(d / "cloud/save.json", d / "save.json"); },
         "Could not write save.json: it is a link to nothing (the link is kept)"},
        {"a link to a missing file of a folder that is there",
         [](TempDir& d) {
             fs::create_directory(d / "cloud");
             fs::create_symlink(d / "cloud/save.json", d / "save.json");
         },
         "Could not write save.json: it is a link to nothing (the link is kept)"},
        {"a link to a folder",
         [](TempDir& d) {
             fs::create_directory(d / "cloud");
             fs::create_symlink(d / "cloud", d / "save.json");
         },
         "Could not write save.json: it is a link to something that is not a regular file (the link is kept)"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        TempDir dir("link-refused");
        c.setup(dir);
        // Taken after the setup and before the save, so any entry added or lost by the refused
        // save shows up as a difference.
        const std::set<std::string> before = dir.entries();
        DiskFiles files(dir.path.string());
        LogLines log;
        EXPECT_FALSE(files.replace("save.json", "new"));
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
        EXPECT_TRUE(fs::is_symlink(dir / "save.json"));
        EXPECT_EQ(dir.entries(), before);
        // The first case never makes this folder; there the comparison of entries already shows
        // that the save did not create it.
        if (fs::is_directory(dir / "cloud")) {
            EXPECT_TRUE(fs::is_empty(dir / "cloud")) << "nothing is made where the link leads";
        }
    }
}

TEST(DiskFiles, ReadsRefuseWhatIsNoFileOrTooLargeWithoutWaiting)
{
    TempDir dir("reads");
    dir.write("plain", "12345");
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    std::filesystem::create_symlink(dir / "plain", dir / "link");
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait forever and
    // hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    DiskFiles files(dir.path.string());
    FailingCalls denied;
    denied.deniedPath = (dir / "plain").string();

    struct Case {
        const char* name;
        std::size_t limit;
        ReadStatus status;
        const char* content;
    };
    // The limit is inclusive: the 5 bytes of plain pass within 5 and are refused within 4. A link
    // to nothing is unopenable rather than missing, so a caller can tell it from a file that was
    // never there.
    const Case cases[] = {
        {"plain", 5, ReadStatus::ok, "12345"},
        {"link", 5, ReadStatus::ok, "12345"},
        {"plain", 4, ReadStatus::tooLarge, ""},
        {"missing", 5, ReadStatus::missing, ""},
        {"dangling", 5, ReadStatus::unopenable, ""},
        {"folder", 5, ReadStatus::notRegular, ""},
        {"fifo", 5, ReadStatus::notRegular, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
        const FileRead file = files.load(c.name, c.limit);
        EXPECT_EQ(file.status, c.status);
        EXPECT_EQ(file.content, c.content);
        // A missing file is an ordinary state and carries no reason, just like a good read; every
        // other status must explain itself.
        EXPECT_EQ(file.reason.empty(), c.status == ReadStatus::ok || c.status == ReadStatus::missing);
        std::string chunks;
        const FileRead streamed = files.load_chunks(c.name, c.limit, [&](std::string_view piece) {
            chunks += piece;
            return true;
        });
        EXPECT_EQ(streamed.status, c.status);
        // For a refused file this is the empty string, so not even a first piece may be handed
        // over before the refusal.
        EXPECT_EQ(chunks, c.content);
    }
    files.set_system_calls(&denied);
    const FileRead file = files.load("plain", 5);
    EXPECT_EQ(file.status, ReadStatus::unopenable);
    EXPECT_EQ(file.reason, std::strerror(EACCES));
    // The link itself counts as existing, although loading through it fails above.
    EXPECT_TRUE(files.exists("dangling"));
}

TEST(DiskFiles, AFileKeptAsideNeverReplacesAnEarlierOne)
{
    TempDir dir("aside");
    DiskFiles files(dir.path.string());
    int changes = 0;
    files.set_on_change([&changes] { ++changes; });
    std::string reason;
    // The move takes save.json away, so each round writes it again with other bytes; the bytes
    // then show which round ended up under which name.
    for (const char* bytes : {"first", "second", "third"}) {
        dir.write("save.json", bytes);
        files.keep_aside("save.json", reason);
    }
    std::filesystem::create_directory(dir / "game.json");
    // The returned text is the new name, and a directory is moved aside just like a file.
    EXPECT_EQ(files.keep_aside("game.json", reason), "game.json.bad");
    EXPECT_EQ(files.keep_aside("game.json", reason), "") << "nothing left to move";
    // Three moves of save.json and one of game.json make 4; the second try on game.json found
    // nothing and adds none.
    EXPECT_EQ(changes, 4) << "each move aside is a change, the failed one none";
    EXPECT_EQ(dir.bytes("save.json.bad"), "first");
    EXPECT_EQ(dir.bytes("save.json.bad2"), "second");
    EXPECT_EQ(dir.bytes("save.json.bad3"), "third");
    EXPECT_FALSE(files.remove("game.json"));
    EXPECT_TRUE(files.remove("save.json.bad3"));
    EXPECT_EQ(changes, 5) << "a removal is a change, a failed one none";
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"save.json.bad", "save.json.bad2", "game.json.bad"}));
}

TEST(DiskFiles, OneInstanceHoldsTheDirectoryUntilItGoes)
{
    TempDir dir("lock");
    std::string reason;
    // Held by pointer so that it can be destroyed in mid-test while the second instance lives on.
    auto first = std::make_unique<DiskFiles>(dir.path.string());
    DiskFiles second(dir.path.string());
    EXPECT_EQ(first->lock(reason), DiskFiles::Lock::held);
    // Both instances are in one process, so the lock has to tell instances apart and not just
    // processes.
    EXPECT_EQ(second.lock(reason), DiskFiles::Lock::inUse);
    first.reset();
    EXPECT_EQ(second.lock(reason), DiskFiles::Lock::held);
}

} // namespace
} // namespace vornisk

// The log file: one older copy kept at each start, a bound on its size, no link followed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log_file.hpp"
#include "support/disk_support.hpp"

namespace vornisk {
namespace {

TEST(LogFile, EachStartKeepsTheRunBeforeAsTheOneOlderCopy)
{
    test::TempDir dir("log-rotation");
    for (const char* run : {"first", "second", "third"}) {
        LogFile file;
        std::string reason;
        ASSERT_TRUE(file.open(dir.path.string(), reason)) << reason;
        EXPECT_EQ(reason, "");
        file.write(std::string(run) + " run");
    }
    EXPECT_EQ(dir.bytes(LogFile::fileName), "third run\n");
    EXPECT_EQ(dir.bytes(LogFile::olderName), "second run\n");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{LogFile::fileName, LogFile::olderName}));
}

TEST(LogFile, PastItsBoundItTakesNoMoreLinesAndSaysSoOnce)
{
    test::TempDir dir("log-bound");
    constexpr std::size_t bound = 400;
    LogFile file(bound);
    std::string reason;
    ASSERT_TRUE(file.open(dir.path.string(), reason)) << reason;
    for (int i = 0; i < 100; ++i) {
        file.write("line " + std::to_string(i));
    }
    const std::string text = dir.bytes(LogFile::fileName);
    EXPECT_LE(text.size(), bound);
    EXPECT_EQ(text.rfind("line 0\n", 0), 0u);
    const std::string closing = "(the log file is full: later lines are left out)\n";
    ASSERT_GE(text.size(), closing.size());
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
    EXPECT_EQ(text.find("line 99"), std::string::npos);
}

TEST(LogFile, ALinkOrADirectoryInItsPlaceIsNeverWrittenThrough)
{
    test::TempDir dir("log-link");
    dir.write("target", "the player's file");
    // A link is moved to the older name as it is; the new log is a file of its own.
    std::filesystem::create_symlink(dir / "target", dir / LogFile::fileName);
    {
        LogFile file;
        std::string reason;
        ASSERT_TRUE(file.open(dir.path.string(), reason)) << reason;
        file.write("a line");
    }
    EXPECT_EQ(dir.bytes("target"), "the player's file");
    EXPECT_EQ(dir.bytes(LogFile::fileName), "a line\n");

    // A directory that cannot be moved over the older copy: no file, and the reason.
    test::TempDir blocked("log-directory");
    std::filesystem::create_directory(blocked / LogFile::fileName);
    std::filesystem::create_directory(blocked / LogFile::olderName);
    blocked.write("vornisk.log.1/inside", "x");
    LogFile file;
    std::string reason;
    EXPECT_FALSE(file.open(blocked.path.string(), reason));
    EXPECT_NE(reason, "");
    file.write("dropped");
    EXPECT_EQ(blocked.bytes("vornisk.log.1/inside"), "x");
}

} // namespace
} // namespace vornisk

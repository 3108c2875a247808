// The modal prompt's line: typing, pasting, erasing and the answer handed over once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prompt_line.hpp"
#include "support/disk_support.hpp"

namespace vornisk {
namespace {

TEST(PromptLine, EditsOneLineAndAnswersOnce)
{
    PromptLine prompt;
    prompt.type("ignored while closed");
    EXPECT_FALSE(prompt.take_answer());

    prompt.open("Grid to import", "ab", 64);
    EXPECT_TRUE(prompt.is_open());
    // A pasted text loses its line breaks and control characters; UTF-8 stays whole.
    prompt.type("c\r\nd\t\xC3\xA9");
    EXPECT_EQ(prompt.line(), "abcd\xC3\xA9");
    prompt.erase_last();
    EXPECT_EQ(prompt.line(), "abcd");
    prompt.accept();
    EXPECT_FALSE(prompt.is_open());
    EXPECT_EQ(prompt.take_answer(), "abcd");
    EXPECT_FALSE(prompt.take_answer());

    prompt.open("Grid to import", "", 64);
    prompt.type("MMn");
    prompt.cancel();
    EXPECT_EQ(prompt.take_answer(), "");
}

TEST(PromptLine, ATextOverTheLimitIsRefusedWholeNeverCut)
{
    test::LogLines log;
    PromptLine prompt;
    prompt.open("Grid to import", "", 10);
    prompt.type("MMMn");
    prompt.type("MM\r\nMMMM");  // six bytes once its line break is dropped
    EXPECT_EQ(prompt.line(), "MMMnMMMMMM");
    EXPECT_TRUE(prompt.notice().empty());
    EXPECT_TRUE(log.lines.empty());

    // One byte over: nothing of it is taken, and what the line held goes too (it may be the
    // first pieces of the same paste).
    prompt.type("M");
    EXPECT_EQ(prompt.line(), "");
    EXPECT_EQ(prompt.notice(), "Too long: more than 10 bytes, not taken");
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "Grid to import: a text longer than 10 bytes was refused whole; nothing of it was taken"});
    // The rest of a paste that comes in pieces is not taken either: no tail becomes a line.
    prompt.type("MnM");
    EXPECT_EQ(prompt.line(), "");
    prompt.accept();
    EXPECT_EQ(prompt.take_answer(), "");

    // Backspace lets the player start again; a text of exactly the limit is taken.
    prompt.open("Grid to import", "", 10);
    prompt.type(std::string(11, 'M'));
    prompt.erase_last();
    prompt.type(std::string(10, 'M'));
    EXPECT_EQ(prompt.line(), std::string(10, 'M'));
    EXPECT_TRUE(prompt.notice().empty());
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
} // namespace vornisk

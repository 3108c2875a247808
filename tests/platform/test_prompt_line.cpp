// The modal prompt's line: typing, pasting, erasing and the answer handed over once.
#include <gtest/gtest.h>

#include <string>

#include "platform/prompt_line.hpp"

namespace vornisk {
namespace {

TEST(PromptLine, EditsOneLineAndAnswersOnce)
{
    PromptLine prompt;
    prompt.type("ignored while closed");
    EXPECT_FALSE(prompt.take_answer());

    prompt.open("Grid to import", "ab");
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

    prompt.open("Grid to import", "");
    prompt.type("MMn");
    prompt.cancel();
    EXPECT_EQ(prompt.take_answer(), "");
}

TEST(PromptLine, AHugePasteIsCutAtACharacter)
{
    PromptLine prompt;
    prompt.open("t", "");
    std::string paste;
    for (std::size_t i = 0; i < PromptLine::maxBytes; ++i) {
        paste += "\xC3\xA9";
    }
    prompt.type(paste);
    EXPECT_LE(prompt.line().size(), PromptLine::maxBytes);
    EXPECT_GT(prompt.line().size(), PromptLine::maxBytes - 8);
    EXPECT_EQ(prompt.line().size() % 2, 0u);
}

} // namespace
} // namespace vornisk

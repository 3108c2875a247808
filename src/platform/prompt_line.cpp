// The modal one-line prompt's editing rules.
#include "platform/prompt_line.hpp"

#include <algorithm>

#include "core/log.hpp"

namespace vornisk {

namespace {
// UTF-8 trail bytes have the top bits 10. In "é" (C3 A9), A9 masks to 0x80 and counts as a
// continuation; C3 masks to 0xC0 and does not.
bool is_continuation(unsigned char c)
{
    return (c & 0xC0u) == 0x80u;
}

// Takes an unsigned char because a negative plain char would compare below 0x20; bytes from 0x80
// up pass, so multi-byte characters survive the filter.
bool is_control(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// The limit in the words a player reads: "32 MiB", "1 KiB", "100 bytes".
std::string size_words(std::size_t bytes)
{
    // A unit is used only for an exact multiple, so the words never round the limit: 1536 falls
    // through to "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}
} // namespace

void PromptLine::open(std::string_view title, std::string_view preset, std::size_t maxBytes)
{
    if (open_) {
        return;
    }
    open_ = true;
    title_ = std::string(title);
    line_.clear();
    notice_.clear();
    refused_ = false;
    maxBytes_ = maxBytes;
    answer_.reset();
    // The preset goes through the same filter and limit as typed text, so open_, refused_ and
    // maxBytes_ must be set before this call. A preset over the limit leaves the prompt open but
    // refused.
    type(preset);
}

void PromptLine::type(std::string_view text)
{
    if (!open_ || refused_) {
        return;
    }
    // Counted before anything is appended, so dropped control characters do not use up the limit.
    const auto kept = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char ch) { return !is_control(static_cast<unsigned char>(ch)); }));
    // Compares with the room left instead of adding sizes, which could wrap; the min keeps the
    // subtraction from going below zero. With a limit of 10 and 7 bytes in the line, 3 more fit
    // and 4 are refused.
    if (kept > maxBytes_ - std::min(line_.size(), maxBytes_)) {
        refuse();
        return;
    }
    // Text made only of control characters leaves the notice standing.
    if (kept != 0) {
        notice_.clear();
    }
    line_.reserve(line_.size() + kept);
    for (const char ch : text) {
        if (!is_control(static_cast<unsigned char>(ch))) {
            line_ += ch;
        }
    }
}

void PromptLine::refuse()
{
    refused_ = true;
    line_.clear();
    line_.shrink_to_fit();
    notice_ = "Too long: more than " + size_words(maxBytes_) + ", not taken";
    log(title_, ": a text longer than ", maxBytes_, " bytes was refused whole; nothing of it was taken");
}

void PromptLine::erase_last()
{
    // The line is already empty here, so this only lifts the block; the notice stays until type()
    // keeps some text.
    if (refused_) {
        refused_ = false;
        return;
    }
    // Pops trail bytes until the lead byte or an ASCII byte has gone too: for C3 A9, A9 continues
    // the loop and C3 ends it.
    while (!line_.empty()) {
        const auto c = static_cast<unsigned char>(line_.back());
        line_.pop_back();
        if (!is_continuation(c)) {
            break;
        }
    }
}

void PromptLine::accept()
{
    if (open_) {
        open_ = false;
        answer_ = std::move(line_);
        line_.clear();
    }
}

void PromptLine::cancel()
{
    if (open_) {
        open_ = false;
        // An empty string, not an empty optional, so take_answer() can tell a cancelled prompt
        // from one that has not closed.
        answer_ = std::string();
        line_.clear();
    }
}

std::optional<std::string> PromptLine::take_answer()
{
    std::optional<std::string> answer = std::move(answer_);
    // A moved-from optional still holds a value; without the reset a second call would return an
    // answer again.
    answer_.reset();
    return answer;
}

} // namespace vornisk

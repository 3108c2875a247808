// The modal one-line prompt's editing rules.
#include "platform/prompt_line.hpp"

namespace vornisk {

namespace {
bool is_continuation(unsigned char c)
{
    return (c & 0xC0u) == 0x80u;
}
} // namespace

void PromptLine::open(std::string_view title, std::string_view preset)
{
    if (open_) {
        return;
    }
    open_ = true;
    title_ = std::string(title);
    line_.clear();
    answer_.reset();
    type(preset);
}

void PromptLine::type(std::string_view text)
{
    if (!open_) {
        return;
    }
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            continue;
        }
        // A new character only if the whole of it fits; continuation bytes follow their lead.
        if (!is_continuation(c) && line_.size() + 4 > maxBytes) {
            break;
        }
        line_ += ch;
    }
}

void PromptLine::erase_last()
{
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
        answer_ = std::string();
        line_.clear();
    }
}

std::optional<std::string> PromptLine::take_answer()
{
    std::optional<std::string> answer = std::move(answer_);
    answer_.reset();
    return answer;
}

} // namespace vornisk

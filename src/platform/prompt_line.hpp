// The state of a modal one-line text prompt, shared by the backends: its title, the line
// being typed and the answer once it closes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornisk {

class PromptLine {
public:
    // Longest line kept; more typed or pasted text is dropped (a board of 200 x 200 cells
    // with its row separators takes about 40 000).
    static constexpr std::size_t maxBytes = 1 << 20;

    // Opens the prompt with `preset` as the line. A prompt that is already open keeps its line.
    void open(std::string_view title, std::string_view preset);
    bool is_open() const { return open_; }
    const std::string& title() const { return title_; }
    const std::string& line() const { return line_; }

    // Appends typed or pasted text; line breaks and other control characters are dropped and
    // an incomplete UTF-8 sequence at the cut is left out.
    void type(std::string_view text);
    // Removes the last character (all bytes of a UTF-8 sequence).
    void erase_last();
    // Closes with the line as the answer, or with an empty answer.
    void accept();
    void cancel();

    // The answer of a prompt that closed, once.
    std::optional<std::string> take_answer();

private:
    std::string title_;
    std::string line_;
    std::optional<std::string> answer_;
    bool open_ = false;
};

} // namespace vornisk

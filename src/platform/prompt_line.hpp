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
    // Opens the prompt with `preset` as the line, taking at most maxBytes bytes of text. A
    // prompt that is already open keeps its line.
    void open(std::string_view title, std::string_view preset, std::size_t maxBytes);
    bool is_open() const { return open_; }
    const std::string& title() const { return title_; }
    const std::string& line() const { return line_; }
    // What the prompt says under the line; empty when all is well.
    const std::string& notice() const { return notice_; }

    // Appends typed or pasted text; line breaks and other control characters are dropped.
    // A text that would take the line past the limit is refused whole, never cut: the line is
    // emptied (it may hold the first pieces of that text), the notice and one log line say so,
    // and until Backspace, Return or Escape nothing more is taken, so that the rest of a paste
    // arriving in pieces cannot make a line of its tail.
    void type(std::string_view text);
    // Removes the last character (all bytes of a UTF-8 sequence); after a refusal, lets the
    // player type again.
    void erase_last();
    // Closes with the line as the answer (an empty one after a refusal), or with an empty answer.
    void accept();
    void cancel();

    // The answer of a prompt that closed, once.
    std::optional<std::string> take_answer();

private:
    void refuse();

    std::string title_;
    std::string line_;
    std::string notice_;
    std::optional<std::string> answer_;
    std::size_t maxBytes_ = 0;
    bool open_ = false;
    bool refused_ = false;
};

} // namespace vornisk

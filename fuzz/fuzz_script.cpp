// Fuzzes the script and command-line readers: any input gives a result or a message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "platform/headless/script.hpp"

// Feeds one input to the script parser whole, then cut at spaces and newlines as a command line. A
// script result with both an error and commands traps, so the fuzzer reports it; the command
// line's result is dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto script = vornisk::script_parse(text);
    if (script.error.empty() == false && !script.commands.empty()) {
        __builtin_trap();
    }
    std::vector<std::string> arguments;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            arguments.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no separator after it; empty input gives one empty argument.
    arguments.push_back(word);
    vornisk::command_line_parse(arguments);
    return 0;
}

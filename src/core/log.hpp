// The diagnostic log: one line per call. Debug lines are the developer's diagnostics; player
// lines name a condition the player should know about (no sound, a file moved aside).
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace vornisk {

enum class LogKind { debug, player };

// Text form of a number in the log: whole numbers without decimals, others with two.
std::string log_number(double value);

// Replaces where every log line goes (tests collect or silence them); an empty sink restores
// the routing below.
void log_set_sink(std::function<void(const std::string&)> sink);

// Where lines go without a sink: player lines to stderr, debug lines to stderr only while
// echoed (--log); every line to the log file once one is attached.
void log_set_echo_debug(bool on);
bool log_echo_debug();
void log_set_file(std::function<void(const std::string&)> file);

void log_write_line(const std::string& line, LogKind kind = LogKind::debug);

namespace detail {
struct LogBuilder {
    std::string text;
    bool lastWasNumber = false;

    template <class T>
    void add(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) {
            if (lastWasNumber) {
                text += ',';
            }
            text += log_number(static_cast<double>(value));
            lastWasNumber = true;
        } else {
            text += std::string_view(value);
            lastWasNumber = false;
        }
    }
};

template <class... Args>
std::string log_text(const Args&... args)
{
    LogBuilder builder;
    (builder.add(args), ...);
    return std::move(builder.text);
}
} // namespace detail

// A debug line: concatenates its arguments; two adjacent numbers are separated by a comma.
template <class... Args>
void log(const Args&... args)
{
    log_write_line(detail::log_text(args...), LogKind::debug);
}

// A line for the player, built as log() builds it.
template <class... Args>
void log_player(const Args&... args)
{
    log_write_line(detail::log_text(args...), LogKind::player);
}

} // namespace vornisk

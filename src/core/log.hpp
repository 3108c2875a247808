// The diagnostic log: one line per call, to stderr unless a sink is installed.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace vornisk {

// Text form of a number in the log: whole numbers without decimals, others with two.
std::string log_number(double value);

// Replaces where log lines go (tests collect or silence them); an empty sink restores stderr.
void log_set_sink(std::function<void(const std::string&)> sink);
void log_write_line(const std::string& line);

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
} // namespace detail

// Concatenates its arguments; two adjacent numbers are separated by a comma.
template <class... Args>
void log(const Args&... args)
{
    detail::LogBuilder builder;
    (builder.add(args), ...);
    log_write_line(builder.text);
}

} // namespace vornisk

// The diagnostic log: number formatting and the line sink.
#include "core/log.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vornisk {

namespace {
std::function<void(const std::string&)>& sink()
{
    static std::function<void(const std::string&)> s;
    return s;
}
} // namespace

std::string log_number(double value)
{
    // Room for the largest double written out in full (309 digits, sign, two decimals).
    char buffer[320];
    if (std::isfinite(value) && value == std::floor(value)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
    }
    // A negative zero is still a zero.
    if (std::strcmp(buffer, "-0") == 0) {
        return "0";
    }
    return buffer;
}

void log_set_sink(std::function<void(const std::string&)> s)
{
    sink() = std::move(s);
}

void log_write_line(const std::string& line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace vornisk

// Time texts: whole seconds, and seconds with hundredths.
#include "render/time_format.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vornisk {

namespace {
// Beyond this (about 3000 years) a time is a broken value, not a game; it is shown capped
// rather than overflowing the integer maths.
constexpr double maxSeconds = 1e11;

std::int64_t whole_units(double value)
{
    if (!(value > 0)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::floor(std::min(value, maxSeconds * 100)));
}

std::string format_whole_seconds(std::int64_t s)
{
    const std::int64_t h = s / 3600;
    const std::int64_t m = (s % 3600) / 60;
    const std::int64_t sec = s % 60;
    char buffer[48];
    if (h == 0 && m == 0) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(sec));
    } else if (h == 0) {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(m), static_cast<long long>(sec));
    } else {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(sec));
    }
    return buffer;
}
} // namespace

std::string scr_get_formatted_time(double seconds)
{
    return format_whole_seconds(whole_units(std::min(seconds, maxSeconds)));
}

std::string scr_get_formatted_time_hundredths(double seconds)
{
    // One count of hundredths for both parts. The tiny nudge keeps a time such as 65.37,
    // whose double lies just below the decimal, from reading one hundredth less.
    const std::int64_t hundredths = whole_units(std::min(seconds, maxSeconds) * 100 * (1 + 1e-12));
    std::string text = format_whole_seconds(hundredths / 100);
    const std::int64_t fraction = hundredths % 100;
    // Only a whole number of seconds goes without decimals; 12.001 reads "12.00".
    if (seconds > 0 && std::isfinite(seconds) && seconds < maxSeconds && seconds != std::floor(seconds)) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, ".%02lld", static_cast<long long>(fraction));
        text += buffer;
    }
    return text;
}

} // namespace vornisk

// Time texts of the screens.
#include "screens/screen_time.hpp"

#include <cmath>
#include <cstdio>

namespace vornisk {

namespace {
std::string whole_seconds_text(long long s)
{
    const long long h = s / 3600;
    const long long m = (s % 3600) / 60;
    const long long sec = s % 60;
    char text[48];
    if (h > 0) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, sec);
    } else if (m > 0) {
        std::snprintf(text, sizeof text, "%lld:%02lld", m, sec);
    } else {
        std::snprintf(text, sizeof text, "%lld", sec);
    }
    return text;
}

long long non_negative_floor(double v)
{
    // Times are never negative or unbounded on purpose; a damaged record must not wrap.
    if (!(v > 0)) {
        return 0;
    }
    return v < 1e15 ? static_cast<long long>(std::floor(v)) : 1'000'000'000'000'000LL;
}
} // namespace

std::string screen_time_text(double seconds)
{
    return whole_seconds_text(non_negative_floor(seconds));
}

std::string screen_time_hundredths(double seconds)
{
    // A hair above the product, so 12.34 (1233.99999... hundredths in binary) stays 12.34.
    const long long k = non_negative_floor(seconds * 100 * (1 + 1e-12));
    std::string text = whole_seconds_text(k / 100);
    if (const long long frac = k % 100; frac != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%02lld", frac);
        text += digits;
    }
    return text;
}

} // namespace vornisk

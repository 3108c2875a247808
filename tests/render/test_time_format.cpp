// The time texts: whole seconds cut, never rounded up, and the hundredths taken once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "render/time_format.hpp"

namespace vornisk {
namespace {

struct TimeCase {
    double seconds;
    const char* whole;
    const char* hundredths;
};

TEST(TimeFormat, WholeSecondsAndHundredths)
{
    const TimeCase cases[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {12, "12", "12"},
        {12.5, "12", "12.50"},
        {12.001, "12", "12.00"},
        // The hundredths come from the same count as the seconds: never "12.00" for 12.996.
        {12.996, "12", "12.99"},
        {0.29, "0", "0.29"},
        {59.999, "59", "59.99"},
        {60, "1:00", "1:00"},
        {65.372, "1:05", "1:05.37"},
        {75.5, "1:15", "1:15.50"},
        {3599.999, "59:59", "59:59.99"},
        {3600, "1:00:00", "1:00:00"},
        {3661.25, "1:01:01", "1:01:01.25"},
        {86400, "24:00:00", "24:00:00"},
        // Broken values read as no time rather than garbage.
        {-3, "0", "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0", "0"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(scr_get_formatted_time(c.seconds), c.whole) << c.seconds;
        EXPECT_EQ(scr_get_formatted_time_hundredths(c.seconds), c.hundredths) << c.seconds;
    }
}

// The value a text stands for, in hundredths.
long long hundredths_of(const std::string& text)
{
    long long total = 0;
    long long part = 0;
    long long fraction = 0;
    bool inFraction = false;
    for (const char c : text) {
        if (c == ':') {
            total = (total + part) * 60;
            part = 0;
        } else if (c == '.') {
            inFraction = true;
        } else if (inFraction) {
            fraction = fraction * 10 + (c - '0');
        } else {
            part = part * 10 + (c - '0');
        }
    }
    return (total + part) * 100 + fraction;
}

TEST(TimeFormat, ALongerTimeNeverReadsLessThanAShorterOne)
{
    long long previous = -1;
    for (int i = 0; i <= 400'000; ++i) {
        const double t = 55 + i * 0.0001337;
        const long long shown = hundredths_of(scr_get_formatted_time_hundredths(t));
        ASSERT_GE(shown, previous) << t;
        ASSERT_LE(shown, static_cast<long long>(std::floor(t * 100 + 1e-6))) << t;
        previous = shown;
    }
}

} // namespace
} // namespace vornisk

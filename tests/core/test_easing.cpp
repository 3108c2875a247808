// Easing curves: known values, both ends of every curve, unclamped time and the pulses.
#include <gtest/gtest.h>

#include "support/expect_values.hpp"

#include <cmath>
#include <functional>
#include <string>

#include "core/easing.hpp"

namespace vornisk {
namespace {

using test::expect_values;

// The back and expo values can be worked by hand. For backOut at half time with s = 3.5, u = 0.5 -
// 1 = -0.5 gives 0.25 * (4.5 * -0.5 + 3.5) + 1 = 1.3125. expoIn is 2^(10 * (t - 1)), so at time 0
// it is 2^-10.
TEST(Easing, KnownValues)
{
    expect_values({
        {"quadOut mid", ease_quadOut(0, 10, 0.5, 1), 7.5},
        {"quadIn mid", ease_quadIn(0, 10, 0.5, 1), 2.5},
        {"quadInOut first quarter", ease_quadInOut(0, 10, 0.25, 1), 1.25},
        {"quadInOut third quarter", ease_quadInOut(0, 10, 0.75, 1), 8.75},
        {"quadInOut half", ease_quadInOut(0, 10, 0.5, 1), 5},
        {"backOut start", ease_backOut(0, 1, 0, 1, 3.5), 0},
        {"backOut overshoot", ease_backOut(0, 1, 0.5, 1, 3.5), 1.3125},
        {"backOut end", ease_backOut(0, 1, 1, 1, 3.5), 1},
        {"backInOut half", ease_backInOut(0, 90, 0.5, 1, 1), 45},
        // The 1.525 factor on s shows in the dip before the start and the bump past the end.
        {"backInOut dip", ease_backInOut(0, 90, 0.25, 1, 1), -2.953125},
        {"backInOut bump", ease_backInOut(0, 90, 0.75, 1, 1), 92.953125},
        {"expoIn at 0 is not start", ease_expoIn(0, 1, 0, 1), 1.0 / 1024},
        {"expoIn end", ease_expoIn(0, 1, 1, 1), 1},
        {"expoIn half", ease_expoIn(0, 1, 0.5, 1), 1.0 / 32},
    });
}

// Time counts only as a share of the duration: 2 of 4 s is half way, so quadOut from 2 to 12 gives
// 2 + 10 * 0.75 = 9.5. A falling backOut dips below its end by the same 0.3125 that a rising one
// goes above it.
TEST(Easing, DurationScalesTimeAndFallingCurvesMirror)
{
    expect_values({
        {"quadOut over 4 s", ease_quadOut(2, 12, 2, 4), 9.5},
        {"quadIn over 4 s", ease_quadIn(2, 12, 2, 4), 4.5},
        {"quadOut falling", ease_quadOut(10, 0, 0.5, 1), 2.5},
        {"quadIn falling", ease_quadIn(10, 0, 0.5, 1), 7.5},
        {"quadInOut falling", ease_quadInOut(10, 0, 0.25, 1), 8.75},
        {"backOut falling", ease_backOut(1, 0, 0.5, 1, 3.5), -0.3125},
    });
}

TEST(Easing, EveryCurveRunsFromStartToEnd)
{
    using Curve = std::function<double(double, double, double, double)>;
    // expoIn stays out of this table because at time 0 it would give -3 + 10 / 1024, far outside
    // the 1e-12 tolerance.
    const struct {
        const char* name;
        // The back curves take their overshoot as a fifth argument, so lambdas fix it to fit this
        // signature.
        Curve curve;
    } curves[] = {
        {"quadIn", ease_quadIn},
        {"quadOut", ease_quadOut},
        {"quadInOut", ease_quadInOut},
        {"backOut", [](double a, double b, double t, double d) { return ease_backOut(a, b, t, d, 3.5); }},
        {"backInOut", [](double a, double b, double t, double d) { return ease_backInOut(a, b, t, d, 1); }},
    };
    for (const auto& c : curves) {
        EXPECT_NEAR(c.curve(-3, 7, 0, 2.5), -3, 1e-12) << c.name;
        EXPECT_NEAR(c.curve(-3, 7, 2.5, 2.5), 7, 1e-12) << c.name;
        // A zero-length animation is over, not NaN.
        EXPECT_EQ(c.curve(-3, 7, 0, 0), 7) << c.name;
    }
    EXPECT_EQ(ease_expoIn(-3, 7, 0, 0), 7);
}

// A caller that must stop at the end has to limit the time itself: quadOut at 1.5 has turned back
// to 10 * (1 - 0.5 * 0.5) = 7.5, while quadIn at 2 runs on to 10 * 2 * 2 = 40.
TEST(Easing, TimeOutsideTheDurationContinuesTheFormula)
{
    expect_values({
        {"quadOut before start", ease_quadOut(0, 10, -0.5, 1), -12.5},
        {"quadOut past end", ease_quadOut(0, 10, 1.5, 1), 7.5},
        {"quadIn before start", ease_quadIn(0, 10, -0.5, 1), 2.5},
        {"quadIn past end", ease_quadIn(0, 10, 2, 1), 40},
        {"expoIn before start", ease_expoIn(0, 1, -1, 1), std::exp2(-20)},
    });
}

TEST(Easing, PeekRisesToEndAtPeekAndFallsBackByTotal)
{
    // The last three arguments are time, peek and total. At 0.75 the fall is 0.25 / 0.5 = half
    // done, giving 1.3 - 0.3 * 0.75 = 1.075. With peek equal to total the fall has no length and
    // counts as over, so the start value comes back.
    expect_values({
        {"quadOut_peek rising", ease_quadOut_peek(1, 1.3, 0.25, 0.5, 1), 1.225},
        {"quadOut_peek at peek", ease_quadOut_peek(1, 1.3, 0.5, 0.5, 1), 1.3},
        // The falling half lasts total - peek, not total.
        {"quadOut_peek falling", ease_quadOut_peek(1, 1.3, 0.75, 0.5, 1), 1.075},
        {"quadOut_peek at total", ease_quadOut_peek(1, 1.3, 1, 0.5, 1), 1},
        {"quadOut_peek uneven halves", ease_quadOut_peek(0, 1, 0.35, 0.7, 1), 0.75},
        {"quadInOut_peek rising", ease_quadInOut_peek(0, 10, 0.125, 0.5, 1), 1.25},
        {"quadInOut_peek at peek", ease_quadInOut_peek(0, 10, 0.5, 0.5, 1), 10},
        {"quadInOut_peek falling", ease_quadInOut_peek(0, 10, 0.875, 0.5, 1), 1.25},
        {"quadInOut_peek at total", ease_quadInOut_peek(0, 10, 1, 0.5, 1), 0},
        {"quadOut_peek with no falling half", ease_quadOut_peek(1, 1.3, 0.5, 0.5, 0.5), 1},
    });
}

} // namespace
} // namespace vornisk

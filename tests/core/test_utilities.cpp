// Numeric, collection and text utilities, and the text form of log lines.
#include <gtest/gtest.h>

#include "support/expect_values.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/collections.hpp"
#include "core/log.hpp"
#include "core/number_text.hpp"
#include "core/numeric.hpp"
#include "core/printable.hpp"

namespace vornisk {
namespace {

using test::expect_values;

// Checks stateless helpers against inputs with known results: easing and wrapping of numbers,
// strict number parsing, searching and splitting, and the escaping of text for display. Many tests
// loop over a table, so a new case is usually one more row. Logging is the exception, as it writes
// to a global sink: its fixture swaps in one that collects lines, and puts a silent one back
// afterwards.
TEST(Numeric, KnownValues)
{
    // Each row holds a label, the computed value and the expected one. lerp_time leaves base^t of
    // the distance to b: from 0 to 8 with base 0.5 and t = 2, a quarter of 8 remains, giving 6.
    // mod_negative takes the sign of n, so 7 by -5 gives -3. The value_suppress rows fit log2(1 +
    // k|x|) / k with the sign of x: for x = 1 and k = 3 that is 2/3, and as k nears 0 it tends to
    // x / ln 2.
    expect_values({
        {"lerp_time one step", lerp_time(10, 0, 0.1, 1), 1},
        {"lerp_time t = 0 keeps a", lerp_time(10, 0, 0.1, 0), 10},
        {"lerp_time upward", lerp_time(0, 8, 0.5, 2), 6},
        // The clamp keeps a base above 1 from pushing away from b.
        {"lerp_time base above 1", lerp_time(10, 0, 2, 1), 10},
        {"value_shift up, stops on b", value_shift(0.9, 1, 0.3), 1},
        {"value_shift down", value_shift(1, 0, 0.3), 0.7},
        {"value_shift on target", value_shift(0.5, 0.5, 0.3), 0.5},
        {"value_shift down, stops on b", value_shift(-0.1, -0.3, 0.5), -0.3},
        {"mod_negative -1", mod_negative(-1.0, 5.0), 4},
        {"mod_negative 7", mod_negative(7.0, 5.0), 2},
        {"mod_negative -5", mod_negative(-5.0, 5.0), 0},
        {"mod_negative fraction", mod_negative(-0.5, 5.0), 4.5},
        {"mod_negative negative n", mod_negative(7.0, -5.0), -3},
        {"value_suppress 0", value_suppress(0, 3), 0},
        {"value_suppress 0, k 0.05", value_suppress(0, 0.05), 0},
        {"value_suppress 0, k 0", value_suppress(0, 0), 0},
        {"value_suppress 1", value_suppress(1, 3), 2.0 / 3},
        {"value_suppress -1", value_suppress(-1, 3), -2.0 / 3},
        {"value_suppress large", value_suppress(1023, 1), 10},
        {"value_suppress k 0 is the linear limit", value_suppress(2, 0), 2 / std::log(2.0)},
    });
}

TEST(Numeric, LerpTimeIsFrameRateIndependent)
{
    // lerp_time(x, 0, 0.2, 2.5 * dt) every frame leaves 0.2^2.5 of x after one second.
    for (const int fps : {20, 60, 144}) {
        double x = 100;
        const double dt = 1.0 / fps;
        for (int i = 0; i < fps; ++i) {
            // The factors multiply, so their exponents add up: fps steps of 2.5 / fps make 2.5 at
            // each rate, leaving about 1.79 of the 100.
            x = lerp_time(x, 0, 0.2, 2.5 * dt);
        }
        EXPECT_NEAR(x, 100 * std::pow(0.2, 2.5), 1e-9) << fps << " fps";
    }
}

TEST(Numeric, ValueShiftLandsExactlyOnTheTarget)
{
    // Callers test completion with ==, so the last step must hit the target bit for bit.
    double v = 0;
    int frames = 0;
    // The frame limit ends the loop if the value steps past the target without ever equalling it.
    while (v != 1 && frames < 100) {
        // A step is 0.050001: 19 of them reach 0.950019, and the 20th would pass 1, so it has to
        // be cut short at the target.
        v = value_shift(v, 1, 3 * 0.016667);
        ++frames;
    }
    EXPECT_EQ(v, 1);
    EXPECT_EQ(frames, 20);
}

TEST(Numeric, ModNegativeStaysBelowN)
{
    // A tiny negative value would round up to n itself: one past the last slider entry.
    const double r = mod_negative(-1e-20, 5.0);
    EXPECT_LT(r, 5);
    // The lower bound rules out a wrap to 0: the result must stay just under n.
    EXPECT_GE(r, 4.999);
    EXPECT_EQ(mod_negative(3.0, 0.0), 0);
}

TEST(Numeric, ModNegativeOnWholeNumbers)
{
    // The % operator keeps the sign of the dividend: -6 % 5 is -1, and adding n gives the expected
    // 4. The last row needs a check for n = 0 before any division, since integer % 0 is undefined.
    const struct {
        int a, n, expected;
    } cases[] = {{-1, 5, 4}, {7, 5, 2}, {-5, 5, 0}, {-6, 5, 4}, {0, 5, 0}, {4, 5, 4}, {7, -5, -3}, {-7, -5, -2}, {3, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(mod_negative(c.a, c.n), c.expected) << c.a << " mod " << c.n;
    }
}

// Both readers take exactly what from_chars takes: the web build's library reads through strtod,
// which on its own also takes leading space, '+', hexadecimal and out-of-range words.
TEST(NumberText, AWholeFiniteNumberOrNothingAlikeThroughFromCharsAndStrtod)
{
    struct Case {
        const char* word;
        std::optional<double> value;
    };
    // An empty value means the word is refused. "2,5" and "1.5.2" start with a valid number, so a
    // reader must also check that it consumed the whole word; "1e400" is well formed but too large
    // for a double.
    const Case cases[] = {
        {"0", 0.0},       {"-2.5", -2.5},   {"1e3", 1000.0},   {".5", 0.5},         {"3.", 3.0},
        {"-0", -0.0},     {"", {}},         {"-", {}},         {"+1", {}},          {" 1", {}},
        {"1 ", {}},       {"1e", {}},       {"0x10", {}},      {"-0x1p3", {}},      {"--1", {}},
        {"inf", {}},      {"-nan", {}},     {"1e400", {}},     {"2,5", {}},         {"1.5.2", {}},
    };
    for (const Case& c : cases) {
        // The quotes make an empty word or a stray space visible in a failure message.
        SCOPED_TRACE(std::string("'") + c.word + "'");
        EXPECT_EQ(finite_number(c.word), c.value);
        EXPECT_EQ(finite_number_by_strtod(c.word), c.value);
    }
    // A word is read within its bounds, not up to a terminator beyond them.
    const std::string_view part = std::string_view("12345").substr(0, 2);
    EXPECT_EQ(finite_number(part), 12.0);
    EXPECT_EQ(finite_number_by_strtod(part), 12.0);
}

TEST(Collections, FindContainsAndAverageOverAnyRange)
{
    // The repeated 7 shows that the first match's index is returned.
    const std::vector<int> list = {4, 7, 7, 9};
    const std::array<double, 5> history = {1, 2, 3, 4, 10};
    EXPECT_EQ(array_find_index(list, 7), 1);
    EXPECT_EQ(array_find_index(list, 4), 0);
    EXPECT_EQ(array_find_index(list, 5), -1);
    EXPECT_EQ(array_find_index(std::vector<int>{}, 5), -1);
    EXPECT_TRUE(array_contains(list, 9));
    // The view holds 4, 7, 7 only; the search must not run on into the 9 behind it.
    EXPECT_FALSE(array_contains(std::span<const int>(list).first(3), 9));
    EXPECT_DOUBLE_EQ(array_average(history), 4);
    // The sum is 27 over 4 elements; integer division would give 6.
    EXPECT_DOUBLE_EQ(array_average(list), 6.75);
    // An empty range must not end in 0 / 0, which is NaN.
    EXPECT_EQ(array_average(std::vector<double>{}), 0);
}

TEST(Collections, StringSplit)
{
    using Pieces = std::vector<std::string>;
    // A separator at the end closes the last piece without opening an empty one, so ";;" gives two
    // pieces, not three. Matching goes left to right without overlap: in "b---c" the first two
    // dashes separate and the third stays with "c".
    const struct {
        const char* text;
        const char* separator;
        bool ignore;
        Pieces expected;
    } cases[] = {
        {"x;y;;z;", ";", false, {"x", "y", "", "z"}},
        {"x;y;;z;", ";", true, {"x", "y", "z"}},
        {";x", ";", false, {"", "x"}},
        {";x", ";", true, {"x"}},
        {";;", ";", false, {"", ""}},
        {";;", ";", true, {}},
        {"", ";", false, {}},
        {"", ";", true, {}},
        {"abc", ";", false, {"abc"}},
        {"10n01n11", "n", false, {"10", "01", "11"}},
        {"a--b---c", "--", false, {"a", "b", "-c"}},
        // An empty separator would never consume the text.
        {"abc", "", false, {"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(string_split(c.text, c.separator, c.ignore), c.expected)
            << '"' << c.text << "\" by \"" << c.separator << "\" ignore " << c.ignore;
    }
}

TEST(Collections, MapFindDefault)
{
    const std::map<std::string, double> scores = {{"7x10 10", 12.5}};
    EXPECT_EQ(map_find_default(scores, "7x10 10", -1.0), 12.5);
    EXPECT_EQ(map_find_default(scores, "9x9 10", -1.0), -1);
    EXPECT_EQ(scores.size(), 1u) << "a lookup must not insert the missing key";
}

TEST(Collections, ListDeleteValueDeletesOnlyTheFirstMatch)
{
    std::vector<long> menus = {3, 5, 3, 8};
    EXPECT_TRUE(list_delete_value(menus, 3));
    EXPECT_EQ(menus, (std::vector<long>{5, 3, 8}));
    EXPECT_FALSE(list_delete_value(menus, 4));
    EXPECT_EQ(menus, (std::vector<long>{5, 3, 8}));
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so it must be replaced before the fixture is destroyed.
        log_set_sink([this](const std::string& line) { lines.push_back(line); });
    }
    // Back to the silent sink the test program starts with.
    void TearDown() override
    {
        log_set_sink([](const std::string&) {});
    }
    std::vector<std::string> lines;
};

TEST_F(LogTest, NumbersAndTextsFormOneLine)
{
    log("a", 1, 2, "b", 3);
    log(5);
    log(1.5, 2);
    log("Calculated the grid in ", 0.372, " ms", 3);
    log(std::string("reset cam"));
    log(-0.0, -2, std::numeric_limits<double>::infinity(), 0.004);
    log(1e20);
    log(1, "", 2);
    // A comma goes only between two neighbouring numbers, and even an empty text parts them: 1,
    // "", 2 gives "12". Whole values print without decimals and minus zero without its sign, but
    // 0.004 is not whole and keeps two decimals.
    const std::vector<std::string> expected = {
        "a1,2b3", "5", "1.50,2", "Calculated the grid in 0.37 ms3", "reset cam", "0,-2,inf,0.00",
        "100000000000000000000", "12"};
    EXPECT_EQ(lines, expected);
}

TEST(LogNumber, WholeNumbersOfAnySizeHaveNoDecimals)
{
    const std::string huge = log_number(1e300);
    EXPECT_EQ(huge.size(), 301u);
    // Only the leading digits are compared: the double nearest to 1e300 is not an exact power of
    // ten, so later digits are not all zero.
    EXPECT_EQ(huge.substr(0, 3), "100");
    EXPECT_EQ(log_number(-7), "-7");
    // The double nearest to 2.005 lies slightly below it, so it rounds down.
    EXPECT_EQ(log_number(2.005), "2.00");
    EXPECT_EQ(log_number(-1.256), "-1.26");
}

} // namespace
} // namespace vornisk

namespace vornisk {
namespace {

TEST(PrintableText, EscapesWhatATerminalWouldActOnAndKeepsText)
{
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string shown;
    };
    // The explicit length 9 keeps the text going past its embedded zero byte. Broken sequences
    // include an overlong form (e0 80 af) and a surrogate (ed a0 80). With a bound of 3, "ab" plus
    // a two-byte character is cut after c3, and the suffix still gives the full 4 bytes.
    for (const Case& c : {
             Case{"plain text 0-9 ~", std::string::npos, "plain text 0-9 ~"},
             Case{std::string("a\0b\x1b[2J\x7f\t", 9), std::string::npos, "a\\x00b\\x1b[2J\\x7f\\x09"},
             // UTF-8 stays, the C1 controls and broken sequences do not.
             Case{"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", std::string::npos, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
             Case{"\xc2\x9b\x9b\xc3", std::string::npos, "\\xc2\\x9b\\x9b\\xc3"},
             Case{"\xe0\x80\xaf\xed\xa0\x80", std::string::npos, "\\xe0\\x80\\xaf\\xed\\xa0\\x80"},
             // The bound counts bytes of the text; a character it cuts shows as escaped bytes.
             Case{"abcdef", 3, "abc... (6 bytes)"},
             Case{"ab\xc3\xa9", 3, "ab\\xc3... (4 bytes)"},
         }) {
        EXPECT_EQ(printable_text(c.text, c.maxBytes), c.shown) << c.text;
    }
}

} // namespace
} // namespace vornisk

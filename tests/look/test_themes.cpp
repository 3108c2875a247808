// Colour themes: the six built-in themes, the colour index, and the cross-fade.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "look/color_changer.hpp"
#include "look/themes.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk {
namespace {

// Role colours in the order back, solid, cleared, text, buttonText, mine, button, flag, card.
using RoleColors = std::array<Color, colorRoleCount>;

// Checks the theme table, the lookup of colours by index and the timed fade between themes.
// scr_theme_apply changes the live role colours at once, while scr_fade_theme creates an
// oColorChanger that moves them a little in each frame and then removes itself. The tests take
// copies of the live colours with shown() and compare them with the colours stored in a theme,
// read by colors_of(). Both arrays use the same role order, so they can be compared entry by
// entry. Nothing fades until the null platform runs a frame.
RoleColors shown()
{
    RoleColors colors;
    const auto roles = color_roles();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = *roles[i];
    }
    return colors;
}

// Copies the values behind the theme's pointers, so the result can be compared directly with
// shown() and with a fader's start and end.
RoleColors colors_of(const Theme& theme)
{
    RoleColors colors;
    const auto source = theme_colors(theme);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = *source[i];
    }
    return colors;
}

// Each channel is within rounding of the exact midpoint between a and b.
void expect_half_way(const RoleColors& actual, const RoleColors& a, const RoleColors& b)
{
    // Doubling the value avoids rounding the midpoint: between 0 and 255 the sum is 255, so both
    // 127 and 128 pass.
    const auto near_mid = [](int v, int x, int y) { return std::abs(2 * v - (x + y)) <= 1; };
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const Color v = actual[i];
        EXPECT_TRUE(near_mid(v.r, a[i].r, b[i].r) && near_mid(v.g, a[i].g, b[i].g) && near_mid(v.b, a[i].b, b[i].b))
            << colorRoleNames[i] << " is " << color_to_text(v) << ", not half-way between " << color_to_text(a[i])
            << " and " << color_to_text(b[i]);
    }
}

// Gives each test a fresh runtime, the built-in themes and Default as the applied theme. The
// themes have to be created before one can be applied, and the platform has to be installed before
// frames run.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime().reset();
        global_reset();
        null.install();
        // 1/16 s is exact in binary, so four frames are exactly a quarter second.
        null.clock.frameDeltaUs = 62'500;
        runtime().create<oControl>(0);
        scr_themes_create();
        scr_theme_apply("Default");
    }
    void TearDown() override
    {
        // Runs while the null member is still alive, so objects left over from an unfinished fade
        // are gone before the platform is destroyed.
        runtime().reset();
        global_reset();
    }

    // Returns a reference into global.themes, valid only while that table keeps the entry.
    const Theme& theme(const std::string& name) const { return global.themes.at(name); }

    NullPlatform null;
};

TEST_F(ThemeTest, SixBuiltInThemes)
{
    const struct {
        const char* name;
        std::array<std::uint32_t, colorRoleCount> colors;
    } cases[] = {
        {"Default", {0xFFFFFF, 0x00C853, 0xB9F6CA, 0x333333, 0x000000, 0x000000, 0x47E049, 0xFFFFFF, 0xEEEEEE}},
        {"Dark", {0x000000, 0x1B5E20, 0x232323, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x1B5E20, 0xFFFFFF, 0x222222}},
        {"Red", {0xFFFFFF, 0xE53935, 0xDDDDDD, 0x000000, 0xFFFFFF, 0x000000, 0xE53935, 0xFFFFFF, 0xEEEEEE}},
        {"Contrast", {0xFFFFFF, 0x000000, 0xDDDDDD, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF}},
        {"Night", {0x000000, 0x222222, 0x000000, 0xDDDDDD, 0x000000, 0xFFFFFF, 0xAAAAAA, 0xDDDDDD, 0x333333}},
        {"Tovi", {0xFFFFFF, 0x00C853, 0xFFFFFF, 0x333333, 0x000000, 0x000000, 0x47E049, 0xFFFFFF, 0xEEEEEE}},
    };
    const std::vector<std::string> names = {"Default", "Dark", "Red", "Contrast", "Night", "Tovi"};
    // Compares the order as well as the names.
    EXPECT_EQ(global.themeNames, names);
    EXPECT_EQ(global.themes.size(), 6u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(theme(c.name).name, c.name);
        scr_theme_apply(c.name);
        EXPECT_EQ(global.currentTheme, c.name);
        const RoleColors roles = shown();
        for (std::size_t i = 0; i < roles.size(); ++i) {
            // Comparing as text makes a failure print readable colours along with the role's name.
            EXPECT_EQ(color_to_text(roles[i]), color_to_text(color_hex(c.colors[i]))) << colorRoleNames[i];
        }
    }
}

TEST_F(ThemeTest, UnknownThemeNameAppliesDefault)
{
    // Moves away from Default first; SetUp already applied it, so otherwise an ignored unknown
    // name would pass too.
    scr_theme_apply("Dark");
    scr_theme_apply("Sepia");
    EXPECT_EQ(global.currentTheme, "Default");
    EXPECT_EQ(shown(), colors_of(theme("Default")));
}

TEST_F(ThemeTest, ColorIndexNamesARoleAndAnythingElseIsWhite)
{
    // Distinct colours per role, so that a swapped index shows.
    const auto roles = color_roles();
    // Role i gets 0x010203 times i + 1, up to 0x09121B for the ninth, so no channel overflows into
    // the next and none of the colours is white.
    for (std::size_t i = 0; i < roles.size(); ++i) {
        *roles[i] = color_hex(0x010203 * static_cast<std::uint32_t>(i + 1));
    }
    // Built after the loop above because the expected colours are copied from the live globals.
    // The index order differs from the role order: buttonText is fifth among the roles but has
    // index 9.
    const struct {
        int index;
        Color expected;
    } cases[] = {
        {1, global.backColor},   {2, global.solidColor}, {3, global.clearedColor}, {4, global.textColor},
        {5, global.mineColor},   {6, global.buttonColor}, {7, global.flagColor},   {8, global.cardColor},
        {9, global.buttonTextColor}, {0, colorWhite},     {10, colorWhite},        {-1, colorWhite},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scr_get_color(c.index), c.expected) << "index " << c.index;
    }
}

TEST_F(ThemeTest, FadeReachesHalfWayAfterAQuarterSecondAndEndsAfterHalf)
{
    const RoleColors from = colors_of(theme("Default"));
    const RoleColors to = colors_of(theme("Dark"));
    scr_fade_theme(theme("Dark"));
    EXPECT_EQ(shown(), from) << "the fade starts with the next step";
    EXPECT_EQ(global.currentTheme, "Default") << "currentTheme is the caller's to set";

    // Four frames of 1/16 s make 0.25 s. The fader's time is a fraction of the whole fade and
    // grows by 0.125 a frame, so it is exactly 0.5 here and can be compared without a tolerance.
    null.run_frames(4);
    expect_half_way(shown(), from, to);
    const oColorChanger* fader = runtime().find<oColorChanger>();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->time, 0.5);

    // After seven frames the time is 0.875 and the fader still exists; the eighth brings it to 1.
    null.run_frames(3);
    ASSERT_NE(runtime().find<oColorChanger>(), nullptr);
    null.run_frame();
    EXPECT_EQ(shown(), to);
    EXPECT_EQ(runtime().count<oColorChanger>(), 0) << "the fader removes itself once it reaches 1";

    // One more frame shows that the final colours stay once the fader is gone.
    null.run_frame();
    EXPECT_EQ(shown(), to);
}

TEST_F(ThemeTest, InterruptedFadeStartsFromTheColoursShown)
{
    scr_fade_theme(theme("Dark"));
    null.run_frames(2);
    // A copy taken a quarter of the way to Dark; the live colours keep changing afterwards.
    const RoleColors midway = shown();
    ASSERT_NE(midway, colors_of(theme("Default")));

    scr_fade_theme(theme("Red"));
    ASSERT_EQ(runtime().count<oColorChanger>(), 1);
    const oColorChanger* fader = runtime().find<oColorChanger>();
    ASSERT_NE(fader, nullptr);
    // The second fade must start from the colours on screen. Starting from Default would make them
    // jump.
    EXPECT_EQ(fader->start, midway);
    EXPECT_EQ(fader->end, colors_of(theme("Red")));
    EXPECT_EQ(fader->time, 0);

    null.run_frames(4);
    expect_half_way(shown(), midway, colors_of(theme("Red")));
    null.run_frames(4);
    EXPECT_EQ(shown(), colors_of(theme("Red")));
    EXPECT_EQ(runtime().count<oColorChanger>(), 0);
}

TEST_F(ThemeTest, FadeToTheCurrentThemeRunsHalfASecondAndChangesNothing)
{
    const RoleColors before = shown();
    scr_fade_theme(theme("Default"));
    for (int frame = 1; frame <= 8; ++frame) {
        null.run_frame();
        EXPECT_EQ(shown(), before) << "frame " << frame;
        // Equal start and end colours do not shorten the fade: the fader lives through frame 7 and
        // is gone after frame 8.
        EXPECT_EQ(runtime().count<oColorChanger>(), frame < 8 ? 1 : 0) << "frame " << frame;
    }
}

// Starts a fade from inside its step, as the settings screen's theme slider does.
class FadeOnStep : public Object {
public:
    const char* kind() const override { return "FadeOnStep"; }
    void step() override
    {
        // The limit stops the restarts after three steps, so the last fade can run to its end.
        if (fadesLeft > 0) {
            --fadesLeft;
            scr_fade_theme(global.themes.at("Night"));
        }
    }
    int fadesLeft = 3;
};

TEST_F(ThemeTest, AtMostOneFaderExists)
{
    // With no frame between the calls, each one has to replace the fader before it, and the last
    // target wins.
    scr_fade_theme(theme("Dark"));
    scr_fade_theme(theme("Red"));
    scr_fade_theme(theme("Contrast"));
    const oColorChanger* fader = runtime().find<oColorChanger>();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(runtime().count<oColorChanger>(), 1);
    EXPECT_EQ(fader->end, colors_of(theme("Contrast")));

    runtime().create<FadeOnStep>(0);
    // One frame for each of the three fades in fadesLeft; a replaced fader must not be left
    // behind, even when the new one is created during a step.
    for (int frame = 0; frame < 3; ++frame) {
        null.run_frame();
        EXPECT_EQ(runtime().count<oColorChanger>(), 1);
    }
    // Eight frames are a full fade, enough to finish the one started last.
    null.run_frames(8);
    EXPECT_EQ(shown(), colors_of(theme("Night")));
    EXPECT_EQ(runtime().count<oColorChanger>(), 0);
}

} // namespace
} // namespace vornisk

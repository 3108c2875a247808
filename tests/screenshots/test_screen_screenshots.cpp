// Screenshots of the screens through the real renderer, checked at sampled pixels: the main
// menu with presets and with the custom sliders, and the game-end card after a loss, a win
// and a new record. With VORNISK_SCREENSHOT_DIR set, each picture is also kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "screens/menu_game_end.hpp"
#include "screens/menu_main.hpp"
#include "support/headless_boot.hpp"

namespace vornisk {
namespace {

constexpr int windowW = 1366;
constexpr int windowH = 768;

int channel_distance(Color a, Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The object, or the test ends here: a missing screen or menu is a failure, not a crash.
template <class T>
T& must(T* object)
{
    if (object == nullptr) {
        ADD_FAILURE() << "missing object";
        std::abort();
    }
    return *object;
}

struct Box {
    double x0, y0, x1, y1;
};

class ScreenShot : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir = std::filesystem::temp_directory_path() / ("vornisk-screen-shot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        SdlOptions options;
        options.windowWidth = windowW;
        options.windowHeight = windowH;
        options.dataDir = dataDir.string();
        std::string error;
        ASSERT_TRUE(test::boot_headless(backend, options, 5, 0.02, error)) << error;
    }
    void TearDown() override
    {
        runtime().reset();
        global_reset();
        backend.close();
        std::filesystem::remove_all(dataDir);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            run_one_frame(backend);
        }
    }
    void tap(double x, double y)
    {
        backend.script_pointer(0, true, x, y);
        frames(3);
        backend.script_pointer(0, false, x, y);
        frames(1);
    }
    static double gx(const oMenuControl& m, double fx) { return (m.x + fx * m.width) * global.guiWidth; }
    static double gy(const oMenuControl& m, double fy) { return (m.y + fy * m.height) * global.guiHeight; }
    // An item's box on the screen, in window pixels, as its menu stands now.
    static Box box_of(const oMenuControl& m, const oMenuObject& item)
    {
        return {gx(m, item.x - item.width / 2), gy(m, item.y - item.height / 2), gx(m, item.x + item.width / 2),
                gy(m, item.y + item.height / 2)};
    }

    void tap_cell(int cx, int cy)
    {
        const oCamera& cam = must(runtime().find<oCamera>());
        tap((100 + 160.0 * cx - cam.x) * global.guiWidth / cam.width, (100 + 160.0 * cy - cam.y) * global.guiHeight / cam.height);
    }

    void play()
    {
        oMenuMain& m = must(runtime().find<oMenuMain>());
        const oMenuControl& menu = must(m.menu.get());
        tap(gx(menu, m.playButton->x), gy(menu, m.playButton->y));
        frames(40);
    }

    // The first tap, then every safe cell or a mine; the card slides in.
    void play_to_end(bool win)
    {
        play();
        oGridControl& g = must(runtime().find<oGridControl>());
        tap_cell(3, 5);
        frames(40);
        for (int x = 0; x < g.gridWidth; ++x) {
            for (int y = 0; y < g.gridHeight; ++y) {
                const bool mine = g.mineGrid.get(x, y) != 0;
                if (g.won == 0 && g.lost == 0 && g.clearedGrid.get(x, y) == 0 && mine != win) {
                    tap_cell(x, y);
                    frames(20);
                }
            }
        }
        frames(200);
        ASSERT_NE(runtime().find<oMenuGameEnd>(), nullptr);
    }

    void capture(const std::string& name)
    {
        std::string error;
        ASSERT_TRUE(backend.read_frame(frame, error)) << error;
        ASSERT_EQ(frame.width, windowW);
        if (const char* dir = std::getenv("VORNISK_SCREENSHOT_DIR")) {
            EXPECT_TRUE(backend.save_screenshot((std::filesystem::path(dir) / (name + ".png")).string(), error)) << error;
        }
    }

    Color at(double x, double y) const { return frame.at(static_cast<int>(x), static_cast<int>(y)); }
    bool near(double x, double y, Color c, int tolerance = 12) const { return channel_distance(at(x, y), c) <= tolerance; }
    // Pixels in the box that stand out from the ground they lie on: the ink of a caption.
    int ink(const Box& b, Color ground) const
    {
        int n = 0;
        for (int y = static_cast<int>(b.y0); y < static_cast<int>(b.y1); ++y) {
            for (int x = static_cast<int>(b.x0); x < static_cast<int>(b.x1); ++x) {
                n += channel_distance(frame.at(x, y), ground) > 60 ? 1 : 0;
            }
        }
        return n;
    }

    SdlBackend backend;
    SdlBackend::FramePixels frame;
    std::filesystem::path dataDir;
};

TEST_F(ScreenShot, MainMenuWithPresetsAndWithTheCustomSliders)
{
    frames(60);
    oMenuMain& m = must(runtime().find<oMenuMain>());
    const oMenuControl& menu = must(m.menu.get());
    const Box play = box_of(menu, *m.playButton);
    // A strip of the W label's place, and of the mine share's, left and right in the column.
    const Box widthLabel{gx(menu, 0.1), gy(menu, 0.43), gx(menu, 0.2), gy(menu, 0.49)};
    const Box share{gx(menu, 0.75), gy(menu, 0.39), gx(menu, 0.95), gy(menu, 0.43)};
    const Box presetText{gx(menu, 0.35), gy(menu, 0.52), gx(menu, 0.65), gy(menu, 0.56)};
    capture("main_menu");
    // The opaque background hides the board; the filled PLAY box off its caption; the title.
    EXPECT_TRUE(near(40, 40, global.backColor));
    EXPECT_TRUE(near(40, windowH - 40, global.backColor));
    EXPECT_TRUE(near(play.x0 + 12, (play.y0 + play.y1) / 2, global.buttonColor));
    EXPECT_TRUE(near(play.x1 - 12, (play.y0 + play.y1) / 2, global.buttonColor));
    EXPECT_FALSE(near(play.x0 - 12, (play.y0 + play.y1) / 2, global.buttonColor));
    EXPECT_GT(ink({gx(menu, 0.1), gy(menu, 0.1), gx(menu, 0.9), gy(menu, 0.3)}, global.backColor), 500) << "the title";
    EXPECT_GT(ink(presetText, global.backColor), 100) << "the chosen preset";
    EXPECT_EQ(ink(widthLabel, global.backColor), 0);
    EXPECT_EQ(ink(share, global.backColor), 0);

    tap(gx(menu, m.sizeToggle->x), gy(menu, m.sizeToggle->y));
    frames(70);
    ASSERT_EQ(m.customTimer, 1);
    capture("main_menu_custom");
    const Box playCustom = box_of(menu, *m.playButton);
    EXPECT_LT(playCustom.y0, play.y0) << "PLAY moves up for the sliders";
    EXPECT_TRUE(near(playCustom.x0 + 12, (playCustom.y0 + playCustom.y1) / 2, global.buttonColor));
    EXPECT_GT(ink(widthLabel, global.backColor), 20) << "the W label";
    EXPECT_GT(ink(share, global.backColor), 20) << "the mine share";
    EXPECT_TRUE(near(40, 40, global.backColor));
}

TEST_F(ScreenShot, CardAfterALossAWinAndANewRecord)
{
    struct Case {
        const char* name;
        bool win;
        bool priorRecord;
        bool recordLayout;
    };
    for (const Case& c : {Case{"card_lost", false, false, false}, Case{"card_won", true, true, false},
                          Case{"card_record", true, false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.name != std::string("card_lost")) {
            TearDown();
            SetUp();
        }
        if (c.priorRecord) {
            global.highScores["7x10 10*"] = 0.5;
        }
        play_to_end(c.win);
        oMenuGameEnd& card = must(runtime().find<oMenuGameEnd>());
        const oMenuControl& menu = must(card.menu.get());
        capture(c.name);
        const Box cardBox{gx(menu, 0), gy(menu, 0), gx(menu, 1), gy(menu, 1)};
        const Box playBox = box_of(menu, *card.playButton);
        const Box menuBox = box_of(menu, *card.menuButton);
        EXPECT_NEAR(cardBox.x1 - cardBox.x0, 460.8, 1);
        // The card's face near the menu's corners (the picture reaches a little beyond them),
        // and not far beyond them.
        EXPECT_TRUE(near(cardBox.x0 + 25, cardBox.y0 + 25, global.cardColor, 20));
        EXPECT_TRUE(near(cardBox.x1 - 25, cardBox.y1 - 25, global.cardColor, 20));
        EXPECT_FALSE(near(cardBox.x0 - 60, cardBox.y0 + 25, global.cardColor, 4));
        EXPECT_FALSE(near(cardBox.x1 + 60, cardBox.y1 - 25, global.cardColor, 4));
        // The filled button: in the middle alone, or on the left beside "MENU".
        const double midY = (playBox.y0 + playBox.y1) / 2;
        EXPECT_TRUE(near(playBox.x0 + 10, midY, global.buttonColor));
        EXPECT_TRUE(near(menuBox.x0 + 10, (menuBox.y0 + menuBox.y1) / 2, global.cardColor, 20)) << "MENU is not filled";
        EXPECT_EQ(playBox.x1 < menuBox.x0, c.recordLayout);
        EXPECT_GT(ink({cardBox.x0, cardBox.y0 + 0.15 * (cardBox.y1 - cardBox.y0), cardBox.x1,
                       cardBox.y0 + 0.29 * (cardBox.y1 - cardBox.y0)},
                      global.cardColor),
                  200)
            << "the title";
        const int score = ink({cardBox.x0, cardBox.y0 + 0.38 * (cardBox.y1 - cardBox.y0), cardBox.x1,
                               cardBox.y0 + 0.45 * (cardBox.y1 - cardBox.y0)},
                              global.cardColor);
        if (c.recordLayout) {
            EXPECT_GT(score, 50) << "the time";
        } else {
            EXPECT_EQ(score, 0) << "no time without a record";
        }
        // The statistics' line of a counted win: under the title, or under the record's time.
        const double lineY = c.recordLayout ? 0.585 : 0.335;
        const int line = ink({cardBox.x0, cardBox.y0 + (lineY - 0.03) * (cardBox.y1 - cardBox.y0), cardBox.x1,
                              cardBox.y0 + (lineY + 0.03) * (cardBox.y1 - cardBox.y0)},
                             global.cardColor);
        if (c.win) {
            EXPECT_GT(line, 50) << "the 3BV/s and streak line";
        } else {
            EXPECT_EQ(line, 0) << "a loss that ended no streak has no line";
        }
        EXPECT_GT(ink(menuBox, global.cardColor), 50) << "MENU";
    }
}

} // namespace
} // namespace vornisk

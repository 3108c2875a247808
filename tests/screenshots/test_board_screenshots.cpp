// Screenshots of the board through the real renderer, checked at sampled pixels: a fresh board,
// an opened region with numbers and flags, a chord preview, the loss wave at 0.5 s, the win
// wave at 1 s and its cells turning in from beyond the view's right and bottom edges, every
// theme, a 200 x 200 board zoomed out, the overlay's corners by the switch setting, the board
// an F12 import puts in place, and a flag placed and removed zoomed in that leaves the cell
// above it as it was. With VORNISK_SCREENSHOT_DIR set, the
// README's pictures of a game, a loss and a win are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "core/overlay_scale.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "input/board_actions.hpp"
#include "input/board_hint.hpp"
#include "input/camera.hpp"
#include "look/themes.hpp"
#include "minefield/grid_control.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_no_guess_card.hpp"
#include "support/gated_generator.hpp"
#include "support/headless_boot.hpp"

namespace vornisk {
namespace {

constexpr int windowW = 1366;
constexpr int windowH = 768;

int channel_distance(Color a, Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class BoardShot : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir = std::filesystem::temp_directory_path() / ("vornisk-board-shot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        SdlOptions options;
        options.windowWidth = windowW;
        options.windowHeight = windowH;
        options.dataDir = dataDir.string();
        std::string error;
        ASSERT_TRUE(test::boot_headless(backend, options, 5, 0.02, error)) << error;
        g = runtime().find<oGridControl>();
        ASSERT_NE(g, nullptr);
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
    // A new game of the given size, the board shown and the main menu gone, past the camera's
    // redraws so every later frame draws only what changed.
    void start(int width, int height, int mines)
    {
        global.gridWidth = width;
        global.gridHeight = height;
        global.mineCount = mines;
        for (Object* object : runtime().live_objects()) {
            if (std::string(object->kind()) == "oMenuMain") {
                runtime().destroy(*object);
            }
        }
        scr_game_play(*g, false, true);
        frames(200);
    }
    const oCamera& camera() const
    {
        const oCamera* found = runtime().find<oCamera>();
        if (found == nullptr) {
            std::abort();
        }
        return *found;
    }
    // A cell's centre in window pixels, and a point at (fx, fy) cells from it.
    double cell_x(int x, double fx = 0) const
    {
        return (100 + 160.0 * (x + fx) - camera().x) * global.guiWidth / camera().width;
    }
    double cell_y(int y, double fy = 0) const
    {
        return (100 + 160.0 * (y + fy) - camera().y) * global.guiHeight / camera().height;
    }
    void capture(const std::string& name = "")
    {
        std::string error;
        ASSERT_TRUE(backend.read_frame(frame, error)) << error;
        ASSERT_EQ(frame.width, windowW);
        const char* dir = std::getenv("VORNISK_SCREENSHOT_DIR");
        if (dir != nullptr && !name.empty()) {
            EXPECT_TRUE(backend.save_screenshot((std::filesystem::path(dir) / (name + ".png")).string(), error))
                << error;
        }
    }
    Color at(double x, double y) const { return frame.at(static_cast<int>(x), static_cast<int>(y)); }
    bool near(double x, double y, Color c, int tolerance = 12) const
    {
        return channel_distance(at(x, y), c) <= tolerance;
    }
    // Pixels of the box (window pixels) that stand out from `ground`.
    int ink(double x0, double y0, double x1, double y1, Color ground) const
    {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(windowH, static_cast<int>(y1)); ++y) {
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(windowW, static_cast<int>(x1)); ++x) {
                n += channel_distance(frame.at(x, y), ground) > 60 ? 1 : 0;
            }
        }
        return n;
    }
    // Pixels of a cell's inner square close to `c`.
    int cell_pixels(int x, int y, Color c, double half = 0.35) const
    {
        int n = 0;
        for (int py = static_cast<int>(cell_y(y, -half)); py < static_cast<int>(cell_y(y, half)); ++py) {
            for (int px = static_cast<int>(cell_x(x, -half)); px < static_cast<int>(cell_x(x, half)); ++px) {
                n += channel_distance(frame.at(px, py), c) <= 40 ? 1 : 0;
            }
        }
        return n;
    }
    // The first uncovered cell showing `number`, or false.
    bool find_number(int number, int& cx, int& cy) const
    {
        for (int x = 0; x < g->gridWidth; ++x) {
            for (int y = 0; y < g->gridHeight; ++y) {
                if (g->clearedGrid.get(x, y) && g->mineGrid.get(x, y) == 0 && g->nearGrid.get(x, y) == number) {
                    cx = x;
                    cy = y;
                    return true;
                }
            }
        }
        return false;
    }
    // Opens the region around (3, 5) with the clear action and lets the wave run out.
    void open_region()
    {
        scr_execute_clear(*g, 3, 5, 0);
        frames(120);
    }
    // Uncovers every safe cell still covered, which wins the game, and runs a frame.
    void clear_every_safe_cell()
    {
        for (int x = 0; x < g->gridWidth; ++x) {
            for (int y = 0; y < g->gridHeight; ++y) {
                if (!g->mineGrid.get(x, y) && !g->clearedGrid.get(x, y)) {
                    scr_execute_clear(*g, x, y, 0);
                }
            }
        }
        frames(1);
    }
    void expect_covered(int x, int y) const
    {
        EXPECT_TRUE(near(cell_x(x), cell_y(y), global.solidColor)) << "cover at " << x << "," << y;
    }
    // The line of background between a cell and its right-hand neighbour.
    void expect_gap_right_of(int x, int y) const
    {
        EXPECT_TRUE(near(cell_x(x, 0.5), cell_y(y), global.backColor, 40)) << "gap right of " << x << "," << y;
    }

    SdlBackend backend;
    SdlBackend::FramePixels frame;
    std::filesystem::path dataDir;
    oGridControl* g = nullptr;
};

TEST_F(BoardShot, AFreshBoardIsCoversWithTheGridBetweenThem)
{
    start(7, 10, 10);
    capture();
    for (const auto& [x, y] : {std::pair{0, 0}, {6, 0}, {3, 5}, {0, 9}, {6, 9}}) {
        expect_covered(x, y);
    }
    expect_gap_right_of(2, 4);
    EXPECT_TRUE(near(cell_x(3), cell_y(4, 0.5), global.backColor, 40)) << "gap below a cell";
    // Beside the field, the background.
    EXPECT_TRUE(near(cell_x(0, -1.5), cell_y(5), global.backColor));
    EXPECT_TRUE(near(cell_x(6, 1.5), cell_y(5), global.backColor));
    // Nothing is left to redraw: the frame only copied the canvas.
    EXPECT_EQ(g->drawnCellsFull, 0);
    EXPECT_EQ(g->drawnCellsIncremental, 0);
}

TEST_F(BoardShot, AnOpenedRegionShowsNumbersAndFlags)
{
    start(7, 10, 10);
    open_region();
    int fx = -1;
    int fy = -1;
    for (int x = 0; x < g->gridWidth && fx < 0; ++x) {
        for (int y = 0; y < g->gridHeight; ++y) {
            if (g->mineGrid.get(x, y) && !g->clearedGrid.get(x, y)) {
                fx = x;
                fy = y;
                break;
            }
        }
    }
    ASSERT_GE(fx, 0);
    scr_execute_flag(*g, fx, fy, 0);
    frames(60);
    capture("board_game");
    int nx = 0;
    int ny = 0;
    ASSERT_TRUE(find_number(1, nx, ny));
    // The number: its ink in the text colour, over the cleared square.
    EXPECT_TRUE(near(cell_x(nx, 0.3), cell_y(ny, 0.3), global.clearedColor)) << "the cleared square";
    const Color ink75 = color_blend(global.clearedColor, global.textColor, 0.75);
    EXPECT_GT(cell_pixels(nx, ny, ink75), 20) << "the number's lettering";
    int ex = 0;
    int ey = 0;
    if (find_number(0, ex, ey)) {
        EXPECT_EQ(cell_pixels(ex, ey, ink75), 0) << "an empty cell has no lettering";
        EXPECT_TRUE(near(cell_x(ex), cell_y(ey), global.clearedColor));
    }
    // The flag: white cloth and pole on the cover.
    EXPECT_GT(cell_pixels(fx, fy, global.flagColor), 20);
    EXPECT_GT(cell_pixels(fx, fy, global.solidColor), 20);
}

TEST_F(BoardShot, AChordPreviewPressesTheCoversIn)
{
    start(7, 10, 10);
    // Cover (2, 2) pressed in to four fifths and turned, (4, 2) at rest.
    g->previewEaseGrid.set(2, 2, 1);
    g->updateDrawing = 1;
    frames(1);
    capture();
    expect_covered(2, 2);
    expect_covered(4, 2);
    // Where the full cover's edge was, the pressed one leaves the background.
    EXPECT_TRUE(near(cell_x(2, 0.44), cell_y(2), global.backColor, 40));
    EXPECT_TRUE(near(cell_x(4, 0.44), cell_y(2), global.solidColor, 40));
}

TEST_F(BoardShot, TheLossWaveHalfASecondIn)
{
    start(7, 10, 10);
    open_region();
    int mx = -1;
    int my = -1;
    for (int x = 0; x < g->gridWidth && mx < 0; ++x) {
        for (int y = 0; y < g->gridHeight; ++y) {
            if (g->mineGrid.get(x, y)) {
                mx = x;
                my = y;
                break;
            }
        }
    }
    ASSERT_GE(mx, 0);
    scr_execute_clear(*g, mx, my, 0);
    ASSERT_NE(g->lost, 0);
    while (g->finalPressTime < 0.5) {
        frames(1);
    }
    capture("board_loss");
    EXPECT_EQ(g->finalActive, 1);
    // The mine that was pressed has popped: its body in the mine colour.
    EXPECT_GT(cell_pixels(mx, my, global.mineColor, 0.25), 30);
    // Every frame of the wave redraws the board in full.
    EXPECT_EQ(g->drawnCellsFull, 70);
    EXPECT_LE(g->drawCalls, 4);
}

TEST_F(BoardShot, TheWinWaveAtOneSecond)
{
    start(7, 10, 10);
    open_region();
    clear_every_safe_cell();
    ASSERT_EQ(g->finalActive, 1);
    ASSERT_EQ(g->finalLost, 0);
    // The wave from the centre of cell (0, 0): cell (0, 0) has flipped and settled, cell
    // (2, 1) (about 358 units away) is half-way, on its edge at 45 degrees or so.
    g->finalPressX = 100;
    g->finalPressY = 100;
    while (g->finalPressTime + 0.02 < 1) {
        frames(1);
    }
    capture("board_win");
    EXPECT_GT(g->finalPressTime, 0.98);
    EXPECT_TRUE(near(cell_x(0, 0.3), cell_y(0, 0.3), global.clearedColor)) << "a flipped cell at rest";
    // The turned square no longer reaches its corners.
    EXPECT_TRUE(near(cell_x(2, 0.42), cell_y(1, 0.42), global.backColor, 40));
    EXPECT_TRUE(near(cell_x(2), cell_y(1), global.clearedColor, 40));
    EXPECT_EQ(g->drawnCellsFull, 70);
}

// In the win wave a cell half-way through its flip reaches past its own square: a cell just
// beyond the view's right or bottom edge pokes its corner into the view, and is drawn so.
TEST_F(BoardShot, TheWinWaveTurnsTheCellsBeyondTheRightAndBottomEdgesIntoView)
{
    // Covers go at once, so every cell shows its cleared square.
    global.tweenEnabled = 0;
    start(20, 12, 1);
    scr_execute_clear(*g, 10, 6, 0);
    // The uncover wave runs ring by ring; a safe cell it cannot reach is cleared by hand.
    frames(60);
    clear_every_safe_cell();
    ASSERT_EQ(g->finalActive, 1);
    ASSERT_EQ(g->finalLost, 0);
    oCamera* found = runtime().find<oCamera>();
    ASSERT_NE(found, nullptr);
    oCamera& cam = *found;
    cam.width = global.internalWidth / 2;
    cam.height = global.internalHeight / 2;
    // The press at the centre of a cell: 0.4365 s on, that cell is half-way, turned by 45
    // degrees at 0.9 of its size, its corner some 6 units past its square's edge.
    const auto half_way_from = [&](int x, int y) {
        g->finalPressX = 100 + 160.0 * x;
        g->finalPressY = 100 + 160.0 * y;
        g->finalPressTime = 0.4365 - 0.02;
        frames(1);
        capture();
    };
    // The first press keeps the block around (10, 6) free of the single mine: the cells
    // used below are cleared squares.
    ASSERT_EQ(g->mineGrid.get(11, 5), 0);
    ASSERT_EQ(g->mineGrid.get(10, 6), 0);

    // The view's right edge a unit short of column 11, row 5 across its middle.
    cam.x = 180 + 160.0 * 10 - 1 - cam.width;
    cam.y = 100 + 160.0 * 5 - cam.height / 2;
    half_way_from(11, 5);
    ASSERT_EQ(coord_to_grid_x(cam.x + cam.width), 10);
    EXPECT_TRUE(near(windowW - 3, cell_y(5), global.clearedColor, 40)) << "column 11's corner at the right edge";

    // The view's bottom edge a unit short of row 6, column 10 down its middle.
    cam.x = 100 + 160.0 * 10 - cam.width / 2;
    cam.y = 180 + 160.0 * 5 - 1 - cam.height;
    half_way_from(10, 6);
    ASSERT_EQ(coord_to_grid_y(cam.y + cam.height), 5);
    EXPECT_TRUE(near(cell_x(10), windowH - 3, global.clearedColor, 40)) << "row 6's corner at the bottom edge";
}

TEST_F(BoardShot, EveryThemeColoursTheBoard)
{
    start(7, 10, 10);
    open_region();
    int nx = 0;
    int ny = 0;
    int ex = 0;
    int ey = 0;
    ASSERT_TRUE(find_number(1, nx, ny));
    ASSERT_TRUE(find_number(0, ex, ey));
    for (const char* theme : {"Default", "Dark", "Red", "Contrast", "Night", "Tovi"}) {
        SCOPED_TRACE(theme);
        scr_theme_apply(theme);
        g->updateDrawing = 1;
        frames(1);
        capture();
        expect_covered(6, 9);
        expect_gap_right_of(5, 9);
        // Where the cleared colour is the background (Night, Tovi) no square is drawn: the
        // empty cell and its edge are background alike.
        EXPECT_TRUE(near(cell_x(ex), cell_y(ey), global.clearedColor));
        if (global.clearedColor == global.backColor) {
            EXPECT_TRUE(near(cell_x(ex, 0.45), cell_y(ey, 0.45), global.backColor, 4));
        } else {
            EXPECT_TRUE(near(cell_x(ex, 0.3), cell_y(ey, 0.3), global.clearedColor));
        }
        EXPECT_GT(cell_pixels(nx, ny, color_blend(global.clearedColor, global.textColor, 0.75)), 20);
    }
}

TEST_F(BoardShot, TheNoGuessRingWhileTheBoardIsMadeAndTheHintMarkInTwoThemes)
{
    // A board the engine certified, handed out by a generator held until the picture of the
    // ring is taken.
    NoGuessRequest request;
    request.width = 16;
    request.height = 16;
    request.mines = 40;
    request.pressX = 8;
    request.pressY = 8;
    request.seed = 4;
    const std::atomic<bool> never{false};
    const NoGuessBoard made = generate_no_guess(request, never);
    ASSERT_TRUE(made.certified);
    for (const char* theme : {"Default", "Night"}) {
        SCOPED_TRACE(theme);
        scr_theme_apply(theme);
        start(16, 16, 40);
        global.noGuess = 1;
        test::GatedGenerator gated(made.mineGrid);
        test::GeneratorGuard guard(gated.generator(), 10);
        scr_execute_clear(*g, 8, 8, 0);
        gated.wait_started();
        frames(20);
        capture(std::string("no_guess_ring_") + theme);
        // The disc behind the ring in the background colour over the covered cell; the dots
        // round it: the first ones, up to the progress (0.4), in the button colour.
        const double k = scr_overlay_scale();
        EXPECT_TRUE(near(cell_x(8), cell_y(8), global.backColor)) << "the disc";
        EXPECT_TRUE(near(cell_x(8), cell_y(8) - 34 * k, global.buttonColor, 40)) << "the first dot, at the top";
        EXPECT_TRUE(near(cell_x(8, 3), cell_y(8), global.solidColor)) << "the covers beyond the ring";

        gated.open();
        g->generation.wait();
        frames(60);
        ASSERT_EQ(g->noGuessBoard, 1);
        // The hint marks a cell that logic proves safe.
        scr_board_hint(*g);
        frames(10);
        ASSERT_GE(g->hintX, 0);
        capture(std::string("hint_") + theme);
        EXPECT_TRUE(near(cell_x(g->hintX, -0.52), cell_y(g->hintY), global.textColor, 30)) << "the frame";
        EXPECT_FALSE(near(cell_x(g->hintX), cell_y(g->hintY), global.solidColor, 12)) << "the cover is lit";
        g->hintTimer = 0;
        scr_game_play(*g, true, false);
    }
}

TEST_F(BoardShot, NoGuessFreeBoardInTimeShowsTheCardWithItsTwoChoices)
{
    for (const char* theme : {"Default", "Contrast"}) {
        SCOPED_TRACE(theme);
        scr_theme_apply(theme);
        start(16, 16, 40);
        global.noGuess = 1;
        test::GeneratorGuard failing(test::failing_generator(), 10);
        scr_execute_clear(*g, 8, 8, 0);
        g->generation.wait();
        frames(30);
        ASSERT_EQ(g->generationFailed, 1);
        capture(std::string("no_guess_card_") + theme);
        const oMenuNoGuessCard* card = runtime().find<oMenuNoGuessCard>();
        ASSERT_NE(card, nullptr);
        const oMenuControl* menu = card->menu.get();
        ASSERT_NE(menu, nullptr);
        const oMenuControl& m = *menu;
        // The card in its colour over the board, the filled button in the button colour.
        const double left = m.x * global.guiWidth;
        const double top = m.y * global.guiHeight;
        const double w = m.width * global.guiWidth;
        const double h = m.height * global.guiHeight;
        EXPECT_TRUE(near(left + 0.5 * w, top + 0.52 * h, global.cardColor, 20)) << "the card";
        EXPECT_TRUE(near(left + 0.08 * w, top + 0.63 * h, global.buttonColor, 20)) << "ORDINARY, beside its text";
        scr_no_guess_cancel(*g);
        frames(2);
    }
}

TEST_F(BoardShot, A200By200BoardZoomedOut)
{
    start(200, 200, 8000);
    oCamera& cam = *runtime().find<oCamera>();
    cam.width *= 100;
    cam.height *= 100;
    g->updateDrawing = 1;
    frames(1);
    capture();
    EXPECT_EQ(global.mipMap, 3);
    EXPECT_EQ(g->drawnCellsFull, 200 * 200);
    EXPECT_LE(g->drawCalls, 4);
    for (const auto& [x, y] : {std::pair{0, 0}, {199, 0}, {100, 100}, {0, 199}, {199, 199}}) {
        EXPECT_TRUE(near(cell_x(x), cell_y(y), global.solidColor, 40)) << x << "," << y;
    }
    // The view is wider than the board: background beside it.
    EXPECT_TRUE(near(cell_x(0, -3), cell_y(100), global.backColor));
    EXPECT_TRUE(near(cell_x(199, 3), cell_y(100), global.backColor));
}

TEST_F(BoardShot, TheCounterAndTheTimerSideWithTheSwitchButton)
{
    global.showMines = showMinesAlways;
    start(7, 10, 10);
    const double dpi = global.dpiScale;
    struct Case {
        int showSwitch;
        bool counterTop;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.showSwitch);
        global.showSwitchButton = c.showSwitch;
        frames(60);
        capture();
        const double bottom = windowH - 30 * dpi;
        // The counter (icon and count) is a large patch of ink; the timer's "0" a small one.
        const int bottomLeft = ink(0, bottom - 25 * dpi, 110 * dpi, bottom + 25 * dpi, global.backColor);
        const int topLeft = ink(0, 5 * dpi, 110 * dpi, 55 * dpi, global.backColor);
        const int bottomRight = ink(windowW - 60 * dpi, bottom - 20 * dpi, windowW - 10 * dpi, bottom + 20 * dpi,
                                    global.backColor);
        if (c.counterTop) {
            EXPECT_GT(topLeft, 800) << "the counter at the top left";
            EXPECT_GT(bottomLeft, 20) << "the timer at the bottom left";
            EXPECT_LT(bottomLeft, 800) << "the timer alone at the bottom left";
        } else {
            EXPECT_EQ(topLeft, 0);
            EXPECT_GT(bottomLeft, 800) << "the counter at the bottom left";
            EXPECT_GT(bottomRight, 20) << "the timer at the bottom right";
        }
        // The switch button's uncover side: a turned cover at its centre.
        EXPECT_EQ(near(windowW - 50 * dpi, windowH - 50 * dpi, global.solidColor, 40), c.showSwitch == 1);
    }
}

// Zoomed in, a flag grows with an overshoot and shrinks again in the cells' own redraws,
// each of which erases only its cell's square: nothing of it may reach the cell above (a
// flag whose tip reached past the cell's top left a notch there until the next full redraw).
TEST_F(BoardShot, AFlagPlacedAndRemovedZoomedInLeavesTheCellAboveUnchanged)
{
    start(7, 10, 10);
    backend.script_key(keyF12);
    backend.script_text("########nM#######n########n########n########");
    backend.script_key(keyReturn);
    frames(5);
    ASSERT_EQ(g->gridWidth, 8);
    backend.script_pointer(0, false, 620, 384);
    for (int turn = 0; turn < 10; ++turn) {
        backend.script_wheel(1);
        frames(2);
    }
    // Past the camera's redraws: from here on only changed cells are drawn.
    frames(200);
    const double zoom = camera().width / global.internalWidth;
    ASSERT_LT(zoom, 0.6) << "zoomed in";
    const int fx = coord_to_grid_x(camera().x + 575 * camera().width / global.guiWidth);
    const int fy = coord_to_grid_y(camera().y + 384 * camera().height / global.guiHeight);
    ASSERT_GE(fy, 1);
    capture();
    const SdlBackend::FramePixels before = frame;
    // The cell above, with the background line around it, as far as the window shows it.
    const auto changed_above = [&] {
        int n = 0;
        const int top = std::max(0, static_cast<int>(cell_y(fy - 1, -0.5)));
        const int bottom = std::min(windowH, static_cast<int>(cell_y(fy - 1, 0.5)));
        const int left = std::max(0, static_cast<int>(cell_x(fx, -0.5)));
        const int right = std::min(windowW, static_cast<int>(cell_x(fx, 0.5)));
        EXPECT_GT(bottom - top, 100);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                n += channel_distance(frame.at(x, y), before.at(x, y)) > 8 ? 1 : 0;
            }
        }
        return n;
    };

    backend.script_right(575, 384);
    frames(60);
    ASSERT_EQ(g->flagGrid.get(fx, fy), 1);
    EXPECT_EQ(g->drawnCellsFull, 0) << "only the cells' own redraws";
    capture();
    EXPECT_GT(cell_pixels(fx, fy, global.flagColor), 200) << "the flag stands";
    EXPECT_EQ(changed_above(), 0) << "placing the flag";

    backend.script_right(575, 384);
    frames(60);
    ASSERT_EQ(g->flagGrid.get(fx, fy), 0);
    capture();
    EXPECT_EQ(cell_pixels(fx, fy, global.flagColor), 0) << "the flag is gone";
    EXPECT_EQ(changed_above(), 0) << "removing the flag";
}

TEST_F(BoardShot, F12ImportsTheTypedBoard)
{
    start(7, 10, 10);
    backend.script_key(keyF12);
    frames(1);
    ASSERT_TRUE(backend.prompt().is_open());
    frames(2);
    capture();
    // The prompt over the held board: its box in the card colour at the middle.
    EXPECT_TRUE(near(windowW / 2.0 - 150, windowH / 2.0 - 40, global.cardColor, 20));
    backend.script_text("M  n   n  F");
    backend.script_key(keyReturn);
    frames(5);
    ASSERT_FALSE(backend.prompt().is_open());
    ASSERT_EQ(g->gridWidth, 3);
    ASSERT_EQ(g->gridHeight, 3);
    g->updateDrawing = 1;
    frames(5);
    capture();
    // Three by three: covers in the corners, the open cells in the cleared colour, the flag.
    expect_covered(0, 0);
    EXPECT_TRUE(near(cell_x(1), cell_y(1), global.clearedColor));
    EXPECT_GT(cell_pixels(2, 2, global.flagColor), 20);
    EXPECT_TRUE(near(cell_x(3, 0.5), cell_y(1), global.backColor)) << "no fourth column";
}

} // namespace
} // namespace vornisk

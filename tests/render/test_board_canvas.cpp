// The board canvas in a running game: creation and loss, the full redraw of the visible
// cells, the incremental pass over the queues, and the canvas following the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/camera.hpp"
#include "minefield/board_fixture.hpp"
#include "platform/null/null_platform.hpp"
#include "render/board_canvas.hpp"
#include "render/cell_renderer.hpp"

namespace vornisk::test {
namespace {

using Kind = DrawCall::Kind;

NullDraw& null_draw()
{
    return static_cast<NullDraw&>(*platform().draw);
}

// A game on a 7 x 10 board whose start-up redraws have passed: nothing asks for a redraw.
class CanvasGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<BoardGame>(7, 10, 10);
        // The camera redraws for three seconds after its last window watch.
        game->frames(200);
        ASSERT_EQ(game->g().drawnCellsFull, 0);
        null_draw().recording = true;
        null_draw().calls.clear();
    }
    oGridControl& g() { return game->g(); }

    // The sMask calls of the last frame: which cells the incremental pass drew, in order.
    std::vector<std::pair<int, int>> masked_cells()
    {
        const oCamera& camera = game->scenario->find<oCamera>();
        const double p = global.internalWidth / camera.width;
        std::vector<std::pair<int, int>> cells;
        for (const DrawCall& c : null_draw().calls) {
            if (c.kind == Kind::picture && c.sprite == Sprite::sMask) {
                cells.emplace_back(coord_to_grid_x(c.x / p + camera.x), coord_to_grid_y(c.y / p + camera.y));
            }
        }
        return cells;
    }

    std::unique_ptr<BoardGame> game;
};

TEST_F(CanvasGame, AnUnchangedFrameDrawsNoCellAndOnlyCopiesTheCanvas)
{
    game->frames(1);
    EXPECT_EQ(g().drawnCellsFull, 0);
    EXPECT_EQ(g().drawnCellsIncremental, 0);
    const auto pictures = null_draw().recorded(Kind::picture);
    // Only the overlay's gear: no cell picture reached the canvas.
    EXPECT_TRUE(std::none_of(pictures.begin(), pictures.end(), [&](const DrawCall& c) { return c.target == g().surf; }));
    const auto copies = null_draw().recorded(Kind::canvasDraw);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].canvas, g().surf);
    EXPECT_EQ(copies[0].blend, Blend::copy);
    EXPECT_EQ(copies[0].target, noCanvas);
    EXPECT_EQ(null_draw().blend, Blend::normal);
}

TEST_F(CanvasGame, AFullRedrawFillsTheBackgroundAndDrawsTheVisibleRange)
{
    g().updateDrawing = 1;
    game->frames(1);
    const oCamera& camera = game->scenario->find<oCamera>();
    const CellRange range = scr_visible_cells(g(), camera.x, camera.y, camera.width, camera.height);
    EXPECT_EQ(range.cells(), 70);
    EXPECT_EQ(g().drawnCellsFull, 70);
    EXPECT_EQ(g().updateDrawing, 0);
    const auto fills = null_draw().recorded(Kind::fillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].target, g().surf);
    EXPECT_EQ(fills[0].color, global.backColor);
    EXPECT_EQ(fills[0].width, global.internalWidth);
    // At rest the cells go row by row, as the grids are stored: the second cell drawn is (1, 0).
    const auto covers = null_draw().recorded(Kind::picture);
    ASSERT_GE(covers.size(), 2u);
    EXPECT_LT(covers[0].x, covers[1].x);
    EXPECT_EQ(covers[0].y, covers[1].y);
}

TEST_F(CanvasGame, AFullRedrawKeepsTheNumbersTogether)
{
    // Numbers, a leaving cover and a lost game's mines: pictures and lettering interleave
    // cell by cell, and each switch between them would end a batch of the renderer.
    for (int x = 0; x < 7; ++x) {
        g().clearedGrid.set(x, 2, 1);
        g().removeEaseGrid.set(x, 2, x == 3 ? 0.5f : 1.0f);
        g().nearGrid.set(x, 2, static_cast<std::uint8_t>(1 + x % 3));
        g().mineGrid.set(x, 3, 1);
        g().mineEaseGrid.set(x, 3, 1);
    }
    g().lost = 1;
    g().updateDrawing = 1;
    game->frames(1);
    std::string kinds;
    for (const DrawCall& c : null_draw().calls) {
        if (c.target == g().surf && (c.kind == Kind::picture || c.kind == Kind::text)) {
            const char k = c.kind == Kind::text ? 't' : 'p';
            if (kinds.empty() || kinds.back() != k) {
                kinds += k;
            }
        }
    }
    EXPECT_EQ(kinds, "ptp");
    const auto texts = null_draw().recorded(Kind::text);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const DrawCall& c) { return c.target == g().surf; }), 7);
    // What lies above a number is still drawn after it: the leaving cover and the mines.
    const auto pictures = null_draw().recorded(Kind::picture);
    EXPECT_EQ(std::count_if(pictures.begin(), pictures.end(), [](const DrawCall& c) { return c.sprite == Sprite::sMine; }), 7);
}

TEST_F(CanvasGame, TheIncrementalPassWalksTheFourQueuesInTheirOrder)
{
    // Values that keep each queue's animation running through the frame's step.
    g().removeEaseGrid.set(0, 0, 0.2f);
    g().clearedGrid.set(0, 0, 1);
    g().removeEaseList.push({0, 0});
    g().flagEaseGrid.set(1, 0, 0.5f);
    g().flagGrid.set(1, 0, 1);
    g().flagEaseList.push({1, 0});
    g().updateCellList.push({2, 0});
    // Left over from a larger board: skipped, never read.
    g().updateCellList.push({40, 3});
    g().updateCellList.push({3, 0});
    g().previewEaseGrid.set(4, 0, 0.9f);
    g().previewEaseList.push({4, 0});
    game->frames(1);
    EXPECT_EQ(g().drawnCellsFull, 0);
    EXPECT_EQ(g().drawnCellsIncremental, 5);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {3, 0}, {2, 0}, {4, 0}};
    EXPECT_EQ(masked_cells(), expected);
    EXPECT_TRUE(g().updateCellList.empty());
    EXPECT_EQ(g().removeEaseList.size(), 1u);
}

TEST_F(CanvasGame, AFullRedrawLeavesTheFinalStatesForTheNextPass)
{
    g().updateCellList.push({2, 5});
    g().updateDrawing = 1;
    game->frames(1);
    EXPECT_EQ(g().drawnCellsFull, 70);
    ASSERT_EQ(g().updateCellList.size(), 1u);
    null_draw().calls.clear();
    game->frames(1);
    EXPECT_EQ(g().drawnCellsIncremental, 1);
    EXPECT_EQ(masked_cells(), (std::vector<std::pair<int, int>>{{2, 5}}));
    EXPECT_TRUE(g().updateCellList.empty());
}

TEST_F(CanvasGame, ALostCanvasIsMadeAgainWithAFullRedraw)
{
    LogCapture log;
    null_draw().lose_canvases();
    game->frames(1);
    EXPECT_NE(g().surf, -1);
    EXPECT_TRUE(null_draw().canvas_exists(static_cast<CanvasId>(g().surf)));
    EXPECT_EQ(g().drawnCellsFull, 70);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "New surface"), 1);
}

TEST_F(CanvasGame, ACanvasThatCannotBeMadeIsTriedAgainEachFrame)
{
    LogCapture log;
    null_draw().lose_canvases();
    null_draw().refuseCanvases = true;
    g().updateDrawing = 1;
    game->frames(2);
    EXPECT_EQ(g().surf, -1);
    EXPECT_EQ(g().updateDrawing, 0);
    EXPECT_EQ(g().drawnCellsFull, 0);
    EXPECT_TRUE(null_draw().recorded(Kind::canvasDraw).empty());
    EXPECT_TRUE(log.lines.empty());
    // The overlay still draws over the screen.
    EXPECT_FALSE(null_draw().recorded(Kind::picture).empty());

    null_draw().refuseCanvases = false;
    game->frames(1);
    EXPECT_NE(g().surf, -1);
    EXPECT_EQ(g().drawnCellsFull, 70);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "New surface"), 1);
}

TEST_F(CanvasGame, TheCanvasFollowsTheWindow)
{
    auto& display = static_cast<NullDisplay&>(*platform().display);
    display.windowWidth = 900;
    display.windowHeight = 500;
    game->frames(6);
    const auto canvas = static_cast<CanvasId>(g().surf);
    EXPECT_EQ(null_draw().canvas_width(canvas), 900);
    EXPECT_EQ(null_draw().canvas_height(canvas), 500);
    EXPECT_GT(g().drawnCellsFull, 0);
}

TEST_F(CanvasGame, AHiddenBoardDrawsNothingAndKeepsItsRequest)
{
    g().enabled = 0;
    g().updateDrawing = 1;
    game->frames(1);
    EXPECT_EQ(g().updateDrawing, 1);
    EXPECT_TRUE(null_draw().recorded(Kind::canvasDraw).empty());
    EXPECT_TRUE(null_draw().recorded(Kind::fillRect).empty());
}

// The camera's top-left corner at `cells` columns and rows from the centre of cell 0, its
// view `width` world units wide and as high as the window's shape makes it.
oCamera& aim_camera(BoardGame& game, double cells, double width)
{
    oCamera& camera = game.scenario->find<oCamera>();
    camera.x = 100 + 160 * cells;
    camera.y = 100 + 160 * cells;
    camera.width = width;
    camera.height = width * global.internalHeight / global.internalWidth;
    return camera;
}

// A view ten cells wide into a large board: the cells under it and one beyond each of its
// four edges are drawn, the far ones included (a neighbour turning in the win wave reaches
// into the view from any side).
TEST(FullRedraw, DrawsOneCellBeyondEachEdgeOfTheView)
{
    BoardGame game(200, 200, 10);
    game.frames(200);
    // 49.7 to 59.7 columns and rows from the centre of cell 0: 50 to 60 lie under the view.
    oCamera& camera = aim_camera(game, 49.7, 1600);
    const double bottom = camera.y + camera.height;
    const int lastRow = static_cast<int>(std::lround((bottom - 100) / 160));
    null_draw().recording = true;
    null_draw().calls.clear();
    game.g().updateDrawing = 1;
    // The camera's own end step keeps a view inside the board as it is.
    game.frames(1);
    ASSERT_DOUBLE_EQ(camera.x, 100 + 160 * 49.7);
    const int rows = lastRow + 1 - 49 + 1;
    EXPECT_EQ(game.g().drawnCellsFull, 13 * rows);
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    const double p = global.internalWidth / camera.width;
    for (const DrawCall& c : null_draw().calls) {
        if (c.kind == Kind::picture && c.sprite == Sprite::sSquare && c.target == game.g().surf) {
            const int x = coord_to_grid_x(c.x / p + camera.x);
            const int y = coord_to_grid_y(c.y / p + camera.y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    EXPECT_EQ(minX, 49);
    EXPECT_EQ(maxX, 61);
    EXPECT_EQ(minY, 49);
    EXPECT_EQ(maxY, lastRow + 1);
}

// A full redraw in an end wave: every visible cell's base once, and wherever a base is moved
// or grown by the wave, it and its neighbours in the order of a column-by-column walk, since
// their squares overlap there and the later one lies on top.
TEST(FullRedraw, CellsTheEndWavesMoveKeepTheColumnOrderWithTheirNeighbours)
{
    BoardGame game(60, 60, 10);
    game.frames(200);
    oCamera& camera = aim_camera(game, 2.5, 160 * 40);
    oGridControl& g = game.g();
    const double p = global.internalWidth / camera.width;
    const CellRange range = scr_visible_cells(g, camera.x, camera.y, camera.width, camera.height);
    const struct {
        const char* what;
        bool lost;
        double pressX;
        bool anyMoved;
    } cases[] = {
        {"loss wave inside the view", true, 100 + 160 * 20, true},
        {"loss wave near the view's left edge", true, 100 + 160 * 3, true},
        {"win wave", false, 100 + 160 * 20, true},
        {"press at no finite place", true, std::nan(""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.finalActive = 1;
        g.finalLost = c.lost ? 1 : 0;
        g.finalPressX = c.pressX;
        g.finalPressY = 100 + 160 * 15;
        g.finalPressTime = 0.5;
        g.updateDrawing = 1;
        null_draw().recording = true;
        null_draw().calls.clear();
        scr_board_draw(g);
        const int w = range.endX - range.firstX;
        std::vector<int> order(static_cast<std::size_t>(range.cells()), -1);
        std::vector<char> moved(order.size(), 0);
        int n = 0;
        for (const DrawCall& d : null_draw().calls) {
            if (d.kind != Kind::picture || d.sprite != Sprite::sSquare || d.target != g.surf) {
                continue;
            }
            const int x = coord_to_grid_x(d.x / p + camera.x);
            const int y = coord_to_grid_y(d.y / p + camera.y);
            ASSERT_TRUE(x >= range.firstX && x < range.endX && y >= range.firstY && y < range.endY);
            const auto i = static_cast<std::size_t>((y - range.firstY) * w + (x - range.firstX));
            ASSERT_EQ(order[i], -1) << "cell " << x << ", " << y << " drawn twice";
            order[i] = n++;
            const double restX = (100 + 160.0 * x - camera.x) * p;
            const double restY = (100 + 160.0 * y - camera.y) * p;
            moved[i] = std::abs(d.x - restX) > 1e-3 || std::abs(d.y - restY) > 1e-3 ||
                               std::abs(d.angle) > 1e-6 || d.xScale > global.mipMapScale * p * 1.0001
                           ? 1
                           : 0;
        }
        EXPECT_EQ(n, range.cells());
        int movedCells = 0;
        for (int y = range.firstY; y < range.endY; ++y) {
            for (int x = range.firstX; x < range.endX; ++x) {
                const auto i = static_cast<std::size_t>((y - range.firstY) * w + (x - range.firstX));
                movedCells += moved[i];
                // The neighbour up and to the right: the one pair a row walk swaps.
                if (x + 1 < range.endX && y > range.firstY) {
                    const std::size_t j = i - static_cast<std::size_t>(w) + 1;
                    if (moved[i] || moved[j]) {
                        EXPECT_LT(order[i], order[j]) << "cells " << x << ", " << y << " and the one above right";
                    }
                }
            }
        }
        EXPECT_EQ(movedCells > 0, c.anyMoved);
    }
}

struct RangeCase {
    const char* what;
    int width;
    int height;
    double x, y, w, h;
    CellRange expected;
};

TEST(VisibleCells, TheViewPlusABorderClampedToTheBoard)
{
    const RangeCase cases[] = {
        {"zoomed out beyond the board", 7, 10, -4000, -3000, 12000, 9000, {0, 7, 0, 10}},
        // Ten cells across, 49.7 to 59.7 columns from the centre of cell 0: cells 50 to 60
        // under it, and 49 and 61 beyond its edges.
        {"a 10 x 10 view into 200 x 200", 200, 200, 100 + 160 * 49.7, 100 + 160 * 49.7, 1600, 1600, {49, 62, 49, 62}},
        // Edges on the cells' boundaries, 49.5 and 59.5: a boundary rounds to the cell after it,
        // so 50 to 60 count as under the view.
        {"a view on the boundaries", 200, 200, 100 + 160 * 49.5, 100 + 160 * 49.5, 1600, 1600, {49, 62, 49, 62}},
        // The edge at 800 lies in cell 4 (660 to 820): cells 0 to 4, and 5 beyond.
        {"the top-left corner", 200, 200, 0, 0, 800, 800, {0, 6, 0, 6}},
        {"the bottom-right corner", 200, 200, 100 + 160 * 195, 100 + 160 * 195, 800, 800, {194, 200, 194, 200}},
        {"past the far edge", 5, 5, 5000, 5000, 800, 800, {4, 5, 4, 5}},
        {"no board", 0, 0, 0, 0, 800, 800, {0, 0, 0, 0}},
    };
    for (const RangeCase& c : cases) {
        oGridControl g;
        g.gridWidth = c.width;
        g.gridHeight = c.height;
        const CellRange r = scr_visible_cells(g, c.x, c.y, c.w, c.h);
        EXPECT_EQ(r.firstX, c.expected.firstX) << c.what;
        EXPECT_EQ(r.endX, c.expected.endX) << c.what;
        EXPECT_EQ(r.firstY, c.expected.firstY) << c.what;
        EXPECT_EQ(r.endY, c.expected.endY) << c.what;
    }
}

} // namespace
} // namespace vornisk::test

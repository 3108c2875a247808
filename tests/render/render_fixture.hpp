// A bare board and a recording null drawer for the cell renderer's tests: no runtime, only
// the grids the renderer reads and the view it is handed.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/globals.hpp"
#include "look/themes.hpp"
#include "minefield/grid_control.hpp"
#include "platform/null/null_platform.hpp"
#include "art/art.hpp"
#include "render/cell_renderer.hpp"

namespace vornisk::test {

class CellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        global_reset();
        scr_themes_create();
        scr_theme_apply("Default");
        platform.install();
        platform.draw.recording = true;
        g.gridWidth = 3;
        g.gridHeight = 3;
        scr_grid_create_grids(g);
        // Half a pixel per world unit, level of detail 1, the view's corner at (20, 40).
        view.p = 0.5;
        view.cameraX = 20;
        view.cameraY = 40;
        view.frame = 1;
        view.spriteScale = 0.5 * 2;
        view.backColor = global.backColor;
        view.clearedColor = global.clearedColor;
        view.solidColor = global.solidColor;
        view.textColor = global.textColor;
        view.flagColor = global.flagColor;
        view.mineColor = global.mineColor;
    }
    void TearDown() override { global_reset(); }

    // The pictures and texts one cell draws, in order.
    std::vector<DrawCall> draw(int x, int y, int mask = 0)
    {
        platform.draw.calls.clear();
        scr_draw_cell(g, view, x, y, mask);
        return platform.draw.calls;
    }

    // Cell (1, 1) on the canvas of the view above.
    static constexpr double px = (260 - 20) * 0.5;
    static constexpr double py = (260 - 40) * 0.5;

    NullPlatform platform;
    oGridControl g;
    CellView view;
};

} // namespace vornisk::test

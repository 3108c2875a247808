// The board states the drawing benchmarks measure: a 200 x 200 board in the main scene, seen
// whole or through a small view, during the loss wave or at rest.
#pragma once

#include <cmath>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "game/game_start.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "screens/game_actions.hpp"
#include "screens/scenes.hpp"

namespace vornisk::bench {

// Boots into the main scene with `frame` running one frame, then starts a 200 x 200 game and
// runs past the camera's forced window watches.
template <class Frame>
oGridControl& start_big_board(Frame&& frame)
{
    log_set_sink([](const std::string&) {});
    startOptions.seed = 1;
    game_start();
    while (runtime().scene() != mainScene) {
        frame();
    }
    global.gridWidth = 200;
    global.gridHeight = 200;
    global.mineCount = 8000;
    oGridControl& g = *runtime().find<oGridControl>();
    scr_game_play(g, false, true);
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    return g;
}

inline oCamera& camera()
{
    return *runtime().find<oCamera>();
}

// Zoomed out as far as the bounds allow: every cell in view.
inline void view_whole_board(const oGridControl& g)
{
    oCamera& c = camera();
    c.width = g.fieldWidth * 10;
    c.height = c.width / global.displayRatio;
    scr_camera_bounds(c, g.fieldWidth, g.fieldHeight);
    global.mipMap = scr_camera_mip_map(c.width, global.windowWidth);
    global.mipMapScale = std::ldexp(1.0, global.mipMap);
}

// Ten cells across about the board's centre.
inline void view_ten_cells(const oGridControl& g)
{
    oCamera& c = camera();
    c.width = 1600;
    c.height = c.width / global.displayRatio;
    c.x = 100 + 160 * (g.gridWidth / 2) - c.width / 2;
    c.y = 100 + 160 * (g.gridHeight / 2) - c.height / 2;
    global.mipMap = scr_camera_mip_map(c.width, global.windowWidth);
    global.mipMapScale = std::ldexp(1.0, global.mipMap);
}

// A finished game `t` seconds into its end wave: the mines placed from a press at the board's
// centre, where the wave starts, and every cell set up by `cell(x, y, mine)`.
template <class Cell>
void end_wave_from_centre(oGridControl& g, bool lost, double t, Cell&& cell)
{
    const int cx = g.gridWidth / 2;
    const int cy = g.gridHeight / 2;
    scr_grid_mines_from_press(g, cx, cy);
    for (int x = 0; x < g.gridWidth; ++x) {
        for (int y = 0; y < g.gridHeight; ++y) {
            cell(x, y, g.mineGrid.get(x, y) != 0);
        }
    }
    g.firstPress = 0;
    (lost ? g.lost : g.won) = 1;
    g.finalActive = 1;
    g.finalLost = lost ? 1 : 0;
    g.finalPressX = 100 + 160.0 * cx;
    g.finalPressY = 100 + 160.0 * cy;
    g.finalPressTime = t;
}

inline void flag_cell(oGridControl& g, int x, int y)
{
    g.flagGrid.set(x, y, 1);
    g.flagEaseGrid.set(x, y, 1);
}

inline void open_cell(oGridControl& g, int x, int y)
{
    g.clearedGrid.set(x, y, 1);
    g.removeEaseGrid.set(x, y, 1);
}

// A lost game half a second into the loss wave: a third of the safe cells open with their
// numbers, a flag on every fourth mine, every mine popping.
inline void lose_half_a_second_ago(oGridControl& g)
{
    int mines = 0;
    end_wave_from_centre(g, true, 0.5, [&](int x, int y, bool mine) {
        if (mine) {
            g.mineEaseGrid.set(x, y, 0.5f);
            if (++mines % 4 == 0) {
                flag_cell(g, x, y);
            }
        } else if ((x + 2 * y) % 3 == 0) {
            open_cell(g, x, y);
        }
    });
}

// A won game one second into the win wave: every safe cell open, a flag on every mine, the
// cells flipping outward from the board's centre.
inline void win_a_second_ago(oGridControl& g)
{
    end_wave_from_centre(g, false, 1, [&](int x, int y, bool mine) {
        if (mine) {
            flag_cell(g, x, y);
        } else {
            open_cell(g, x, y);
        }
    });
}

} // namespace vornisk::bench

// A running board for the gesture tests: a 30 x 30 board seen at zoom level 1 (one world
// unit per window pixel), and pointers driven in window pixels through the real frame loop.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <utility>

#include "input/camera.hpp"
#include "minefield/board_fixture.hpp"

namespace vornisk::test {

class GestureGame {
public:
    // The view's top-left corner in world units; cells 6 to 14 across and 6 to 10 down show.
    static constexpr double viewX = 1000;
    static constexpr double viewY = 1000;

    explicit GestureGame(int width = 30, int height = 30, int mines = 200, std::uint64_t seed = 3,
                         OsKind os = OsKind::gnuLinux)
        : game(width, height, mines, seed, os)
    {
        oCamera& cam = camera();
        cam.width = global.internalWidth;
        cam.height = global.internalHeight;
        cam.x = viewX;
        cam.y = viewY;
        frames(1);
    }

    oGridControl& g() { return game.g(); }
    oInput& input() { return game.scenario->find<oInput>(); }
    oCamera& camera() { return game.scenario->find<oCamera>(); }
    Scenario& scenario() { return *game.scenario; }
    void frames(int n) { game.frames(n); }

    // Window position of a cell's centre through the camera as it now stands.
    std::pair<double, double> cell_gui(int cx, int cy)
    {
        const oCamera& cam = camera();
        return {(100 + 160.0 * cx - cam.x) * global.guiWidth / cam.width,
                (100 + 160.0 * cy - cam.y) * global.guiHeight / cam.height};
    }

    void down(int slot, double x, double y) { scenario().set_pointer(slot, true, x, y); }
    void up(int slot, double x, double y) { scenario().set_pointer(slot, false, x, y); }

    // Puts a pointer down at (x, y), keeps it there for `held` frames, lifts it there and
    // runs the release frame.
    void press_at(double x, double y, int held, int slot = 0)
    {
        down(slot, x, y);
        frames(held);
        up(slot, x, y);
        frames(1);
    }
    void press_cell(int cx, int cy, int held, int slot = 0)
    {
        const auto [x, y] = cell_gui(cx, cy);
        press_at(x, y, held, slot);
    }

    // A first tap places the mines; the uncover wave is let run out.
    void open_at(int cx, int cy)
    {
        press_cell(cx, cy, 5);
        ASSERT_EQ(g().firstPress, 0) << "the opening tap did not uncover";
        game.frames_until([this] { return g().toBeCleared.empty(); });
    }

    // A covered, unflagged cell on screen with or without a mine.
    std::optional<std::pair<int, int>> covered_cell(bool mine)
    {
        for (int cx = 7; cx <= 14; ++cx) {
            for (int cy = 7; cy <= 10; ++cy) {
                if (!game.uncovered(cx, cy) && game.mine(cx, cy) == mine && g().flagGrid.get(cx, cy) == 0 &&
                    g().aboutToClearGrid.get(cx, cy) == 0) {
                    return std::pair{cx, cy};
                }
            }
        }
        return std::nullopt;
    }

    // An uncovered number on screen with at least one covered safe neighbour.
    std::optional<std::pair<int, int>> number_with_covered_safe_neighbour()
    {
        for (int cx = 7; cx <= 14; ++cx) {
            for (int cy = 7; cy <= 10; ++cy) {
                if (!game.uncovered(cx, cy) || g().nearGrid.get(cx, cy) == 0) {
                    continue;
                }
                bool found = false;
                for_each_in_block(g(), cx, cy, [&](int x, int y) {
                    found = found || (!game.uncovered(x, y) && !game.mine(x, y));
                });
                if (found) {
                    return std::pair{cx, cy};
                }
            }
        }
        return std::nullopt;
    }

    BoardGame game;
};

// An uncovered number with a covered safe neighbour, its mines flagged when `satisfied`.
struct ChordBoard {
    explicit ChordBoard(GestureGame& game, bool satisfied) : t(game)
    {
        t.open_at(10, 8);
        const auto number = t.number_with_covered_safe_neighbour();
        EXPECT_TRUE(number);
        if (!number) {
            return;
        }
        std::tie(nx, ny) = *number;
        for_each_in_block(t.g(), nx, ny, [&](int x, int y) {
            if (t.game.mine(x, y) && satisfied) {
                scr_flag_cell(t.g(), x, y);
            }
            if (!t.game.uncovered(x, y) && !t.game.mine(x, y)) {
                sx = x;
                sy = y;
            }
        });
    }
    GestureGame& t;
    int nx = 0, ny = 0; // the number
    int sx = 0, sy = 0; // a covered safe neighbour
};

} // namespace vornisk::test

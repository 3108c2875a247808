// A game run from its first frame with the screens in charge: taps on menu items by their
// place in the menu, cells by their place through the camera, keys, and log lines kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "platform/null/null_platform.hpp"
#include "screens/menu_game_end.hpp"
#include "screens/menu_main.hpp"
#include "render/time_format.hpp"
#include "support/scenario.hpp"

namespace vornisk::test {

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

class ScreenGame {
public:
    explicit ScreenGame(const ScenarioOptions& options = {})
    {
        log_set_sink([this](const std::string& line) { logLines.push_back(line); });
        scenario = std::make_unique<Scenario>(options);
        scenario->set_dt(dt);
    }
    ~ScreenGame() { log_set_sink({}); }
    ScreenGame(const ScreenGame&) = delete;
    ScreenGame& operator=(const ScreenGame&) = delete;

    static constexpr double dt = 0.02;

    oGridControl& g() { return scenario->find<oGridControl>(); }
    oMenuMain* main_menu() { return runtime().find<oMenuMain>(); }
    oMenuGameEnd* card() { return runtime().find<oMenuGameEnd>(); }
    // The card exists and has slid in.
    bool card_in()
    {
        const oMenuGameEnd* c = card();
        return c != nullptr && c->timer >= 1;
    }

    void frames(int n) { scenario->run_frames(n); }
    int frames_until(const std::function<bool()>& done, int limit = 2000)
    {
        const int n = scenario->run_until(done, limit);
        EXPECT_TRUE(done()) << "condition not reached in " << limit << " frames";
        return n;
    }

    // Window pixels of a point given in fractions of a menu.
    static double menu_gx(const oMenuControl& m, double fx) { return (m.x + fx * m.width) * global.guiWidth; }
    static double menu_gy(const oMenuControl& m, double fy) { return (m.y + fy * m.height) * global.guiHeight; }

    void press(double x, double y, int held = 3, int slot = 0)
    {
        scenario->set_pointer(slot, true, x, y);
        frames(held);
        scenario->set_pointer(slot, false, x, y);
        frames(1);
    }
    // A tap on an item of a menu, at the item's anchor as the menu now stands.
    void tap_item(const oMenuControl& m, const oMenuObject& item)
    {
        press(menu_gx(m, item.x), menu_gy(m, item.y));
    }
    std::pair<double, double> cell_gui(int cx, int cy)
    {
        const oCamera& cam = scenario->find<oCamera>();
        return {(100 + 160.0 * cx - cam.x) * global.guiWidth / cam.width,
                (100 + 160.0 * cy - cam.y) * global.guiHeight / cam.height};
    }
    void tap_cell(int cx, int cy)
    {
        const auto [x, y] = cell_gui(cx, cy);
        press(x, y);
    }
    // The key is down in the next frame.
    static void key(int code) { static_cast<NullInput*>(platform().input)->tap_key(code); }

    // "PLAY" on the main menu, then the fade-out to its end.
    void play()
    {
        oMenuMain* menu = main_menu();
        ASSERT_NE(menu, nullptr);
        // Its items stand where its first step puts them.
        frames(1);
        tap_item(must(menu->menu.get()), *menu->playButton);
        frames_until([this] { return main_menu() == nullptr; });
    }

    // Taps every covered safe cell, and waits for each wave to settle.
    void clear_all_safe_cells()
    {
        oGridControl& grid = g();
        for (int x = 0; x < grid.gridWidth; ++x) {
            for (int y = 0; y < grid.gridHeight; ++y) {
                if (grid.mineGrid.get(x, y) == 0 && grid.clearedGrid.get(x, y) == 0 && grid.won == 0) {
                    tap_cell(x, y);
                    frames_until([&grid] { return grid.toBeCleared.empty(); });
                }
            }
        }
    }
    std::pair<int, int> a_mine()
    {
        oGridControl& grid = g();
        for (int x = 0; x < grid.gridWidth; ++x) {
            for (int y = 0; y < grid.gridHeight; ++y) {
                if (grid.mineGrid.get(x, y) != 0) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }
    // PLAY, the first tap in the middle of the board, then either every safe cell or a mine;
    // returns once the card has slid in.
    void play_to_end(bool win)
    {
        play();
        tap_cell(g().gridWidth / 2, g().gridHeight / 2);
        frames_until([this] { return g().toBeCleared.empty(); });
        if (win) {
            clear_all_safe_cells();
        } else {
            const auto [mx, my] = a_mine();
            tap_cell(mx, my);
        }
        frames_until([this] { return card_in(); });
    }

    // PLAY, a first tap, then a mine: returns a few frames into the card's wait.
    void lose_with_card_waiting()
    {
        play();
        tap_cell(3, 5);
        frames_until([this] { return g().toBeCleared.empty(); });
        const auto [mx, my] = a_mine();
        tap_cell(mx, my);
        ASSERT_NE(card(), nullptr);
        frames(5);
    }

    template <class Grid>
    static int count(const Grid& grid)
    {
        int n = 0;
        for (const auto v : grid.values()) {
            n += v != 0 ? 1 : 0;
        }
        return n;
    }

    bool logged(const std::string& start) const
    {
        for (const std::string& line : logLines) {
            if (line.rfind(start, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Scenario> scenario;
    std::vector<std::string> logLines;
};

} // namespace vornisk::test

// A running game with the settings screen: a board started as "PLAY" starts it, the gear
// tapped with a pointer, and items of the column found and tapped where they are drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "core/globals.hpp"
#include "menu/menu_draw.hpp"
#include "minefield/grid_control.hpp"
#include "persist/save_points.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_main.hpp"
#include "screens/menu_settings.hpp"
#include "screens/screen_entry.hpp"
#include "screens/settings_titlebar.hpp"
#include "support/scenario.hpp"

namespace vornisk::test {

inline ScenarioOptions phone_options()
{
    ScenarioOptions options;
    options.os = OsKind::android;
    options.windowWidth = 1080;
    options.windowHeight = 1920;
    return options;
}

class SettingsGame {
public:
    explicit SettingsGame(const ScenarioOptions& options = {}, int width = 7, int height = 10, int mines = 10)
        : scenario(options)
    {
        g = &scenario.find<oGridControl>();
        // The camera's forced window watches after start-up write the settings; they pass
        // before the game starts, so a test counts only its own writes.
        frames(25);
        // "PLAY" on the main menu, then the board of the size the test wants.
        oMenuMain& mainMenu = scenario.find<oMenuMain>();
        tap(*mainMenu.playButton);
        scenario.run_until([] { return runtime().find<oMenuMain>() == nullptr; }, 120);
        global.gridWidth = width;
        global.gridHeight = height;
        global.mineCount = mines;
        scr_game_play(*g, false, true);
        frames(2);
        reset_save_calls();
    }

    void frames(int n) { scenario.run_frames(n); }

    oMenuSettings* screen() { return runtime().find<oMenuSettings>(); }
    oMenuSettings& open_screen() { return scenario.find<oMenuSettings>(); }
    oMenuControl& menu()
    {
        oMenuControl* m = open_screen().menu.get();
        if (m == nullptr) {
            std::abort();
        }
        return *m;
    }

    // Taps the board's gear and lets the panel slide in.
    void open_from_gear(int settle = 40)
    {
        tap_at(global.guiWidth - 20, 20);
        frames(settle);
    }

    // Pointer slot 0 down at (x, y), held `held` frames, up there; runs the release frame.
    void tap_at(double x, double y, int held = 3)
    {
        scenario.set_pointer(0, true, x, y);
        frames(held);
        scenario.set_pointer(0, false, x, y);
        frames(1);
    }

    // Where an item stands on the overlay now (its centre, GUI units).
    static std::pair<double, double> gui_of(const oMenuObject& item)
    {
        const MenuItemRect r = menu_item_rect(*item.menu, item);
        return {r.cx, r.cy};
    }
    void tap(const oMenuObject& item, int held = 3)
    {
        const auto [x, y] = gui_of(item);
        tap_at(x, y, held);
    }

    oMenuObjectToggle* toggle(const std::string& tag)
    {
        for (auto& t : menu().toggles) {
            if (t->tag == tag) {
                return t.get();
            }
        }
        ADD_FAILURE() << "no toggle " << tag;
        return nullptr;
    }
    oMenuObjectLabel* label(const std::string& text)
    {
        for (auto& l : menu().labels) {
            if (l->text == text) {
                return l.get();
            }
        }
        return nullptr;
    }

    // Drags pointer slot 0 from (x, y0) to (x, y1) in `steps` frames and lifts it there.
    void drag(double x, double y0, double y1, int steps)
    {
        scenario.set_pointer(0, true, x, y0);
        frames(2);
        for (int k = 1; k <= steps; ++k) {
            scenario.set_pointer(0, true, x, y0 + (y1 - y0) * k / steps);
            frames(1);
        }
        scenario.set_pointer(0, false, x, y1);
        frames(1);
    }

    Scenario scenario;
    oGridControl* g = nullptr;
};

} // namespace vornisk::test

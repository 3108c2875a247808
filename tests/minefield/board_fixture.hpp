// A running game for the minefield tests: the real main scene, a board of a chosen size
// started through the main menu's play entry point, and helpers that read the board.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "persist/save_points.hpp"
#include "screens/game_actions.hpp"
#include "support/main_menu.hpp"
#include "support/scenario.hpp"

namespace vornisk::test {

class BoardGame {
public:
    explicit BoardGame(int width = 7, int height = 10, int mines = 10, std::uint64_t seed = 1,
                       OsKind os = OsKind::gnuLinux)
    {
        EXPECT_EQ(alive, 0) << "one game at a time: a new game resets the runtime under the old one";
        ++alive;
        ScenarioOptions options;
        options.seed = seed;
        options.os = os;
        scenario = std::make_unique<Scenario>(options);
        global.gridWidth = width;
        global.gridHeight = height;
        global.mineCount = mines;
        grid = &scenario->find<oGridControl>();
        // The camera's five forced window watches after start-up write the settings once;
        // they pass before the game starts, so a test counts only its own writes.
        scenario->run_frames(startupWatchFrames);
        // The board is played as after "PLAY", with the main menu gone.
        dismiss_main_menu();
        scr_game_play(*grid, false, true);
        set_dt(dt);
        reset_save_calls();
    }

    ~BoardGame() { --alive; }
    BoardGame(const BoardGame&) = delete;
    BoardGame& operator=(const BoardGame&) = delete;

    oGridControl& g() { return *grid; }

    void frames(int n) { scenario->run_frames(n); }
    // The clock counts whole microseconds; dt is what a frame really lasts.
    void set_dt(double seconds)
    {
        dt = static_cast<double>(std::llround(seconds * 1'000'000)) / 1'000'000;
        scenario->set_dt(seconds);
    }
    // Runs frames until `done` holds; fails the test after `limit` frames.
    int frames_until(const std::function<bool()>& done, int limit = 10000)
    {
        const int n = scenario->run_until(done, limit);
        EXPECT_TRUE(done()) << "condition not reached in " << limit << " frames";
        return n;
    }

    int mines() const { return count(grid->mineGrid); }
    int cleared() const { return count(grid->clearedGrid); }
    int flags() const { return count(grid->flagGrid); }
    bool mine(int x, int y) const { return grid->mineGrid.get(x, y) != 0; }
    bool uncovered(int x, int y) const { return grid->clearedGrid.get(x, y) != 0; }

    // Uncovers every safe covered cell with the clear action, one after the other.
    void clear_all_safe_cells()
    {
        for (int x = 0; x < grid->gridWidth; ++x) {
            for (int y = 0; y < grid->gridHeight; ++y) {
                if (!mine(x, y) && !uncovered(x, y)) {
                    scr_execute_clear(*grid, x, y, 0);
                }
            }
        }
    }

    std::vector<int> sound_ids() const
    {
        std::vector<int> ids;
        for (const SoundCall& call : scenario->sounds()) {
            ids.push_back(call.id);
        }
        return ids;
    }
    int sound_count(int id) const
    {
        int n = 0;
        for (const SoundCall& call : scenario->sounds()) {
            n += call.id == id ? 1 : 0;
        }
        return n;
    }

    template <class T>
    static int count(const Grid<T>& grid)
    {
        int n = 0;
        for (const T value : grid.values()) {
            n += value != 0 ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<Scenario> scenario;
    oGridControl* grid = nullptr;
    double dt = 1.0 / 60;
    // Five watches, one every fifth frame, the camera's creation counting as its first frame.
    static constexpr int startupWatchFrames = 25;

private:
    static inline int alive = 0;
};

// Collects the log lines written while it lives; the test main silences them otherwise.
class LogCapture {
public:
    LogCapture()
    {
        log_set_sink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture()
    {
        log_set_sink([](const std::string&) {});
    }
    std::vector<std::string> lines;
};

} // namespace vornisk::test

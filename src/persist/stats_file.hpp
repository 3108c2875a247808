// The statistics file "stats.json" and the counting of each game as it ends.
#pragma once

#include <optional>

#include "persist/game_stats.hpp"

namespace vornisk {

class oGridControl;

inline constexpr const char* statsFile = "stats.json";

// The statistics of this run, as read at start-up and counted since.
const GameStats& game_stats();

// Start-up: reads "stats.json" when there is one; one log line for what it left out. A file
// it could not take whole is kept aside (or left alone when it cannot be opened), never
// overwritten with less.
void scr_load_stats();

// What counting a game made of it, for the game-end card.
struct CountedGame {
    bool counted = false;           // false for an imported board
    bool extendedStreak = false;
    long long streak = 0;           // the board's streak after the game
    long long streakBefore = 0;
    std::optional<double> bvPerSecond;  // a timed win that took any time
};

// The game on the board as it ends (won, lost, or given up while in progress) as it is
// counted; nothing for an imported board, which is never counted.
std::optional<FinishedGame> stats_finished_game(const oGridControl& g, GameOutcome outcome);
// Counts the game in and writes "stats.json" on the files' writer thread.
CountedGame scr_stats_count(const std::optional<FinishedGame>& game);
CountedGame scr_stats_count_game(const oGridControl& g, GameOutcome outcome);
// What the last game counted in this run made of it (nothing counted before the first).
const CountedGame& stats_last_counted();
// A game in progress that is left for good (the settings' "Menu", an import over it) counts
// as given up: its entry, or nothing for a board without a game in progress.
std::optional<FinishedGame> stats_abandoned_game(const oGridControl& g);

} // namespace vornisk

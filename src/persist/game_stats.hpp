// The statistics of every game played: per board (its sides, mines and whether logic alone
// clears it) the games won, lost and given up, the streaks, the times of the wins, the board's
// 3BV against the presses made, and the last results. The text of "stats.json" and its reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persist/reader.hpp"

namespace vornisk {

// A board's key: the smaller side first, so that a board and its transpose share one entry,
// as their records do.
struct StatsKey {
    int width = 0;
    int height = 0;
    int mines = 0;
    bool noGuess = false;
    friend bool operator==(const StatsKey&, const StatsKey&) = default;
};
StatsKey stats_key(int a, int b, int mines, bool noGuess);
// The board's grid label, "7x10 10*", with " no-guess" for a board that logic alone clears.
std::string stats_key_label(const StatsKey& key);

enum class GameOutcome { won, lost, abandoned };

// One finished game as it is counted.
struct FinishedGame {
    StatsKey key;
    GameOutcome outcome = GameOutcome::lost;
    double time = 0;  // seconds of play
    int bv = 0;       // the board's 3BV
    std::optional<int> presses;  // nothing when a resumed game's earlier presses are unknown
    // A win helped by a hint counts as a win, but its time and speed enter no figure.
    bool timed = true;
};

struct RecentResult {
    GameOutcome outcome = GameOutcome::lost;
    double time = 0;
};

struct BoardStats {
    StatsKey key;
    long long won = 0;
    long long lost = 0;
    long long abandoned = 0;
    long long streak = 0;      // wins in a row up to the last game
    long long bestStreak = 0;
    // Over timed wins only.
    long long timedWins = 0;
    std::optional<double> bestTime;
    double winTimeSum = 0;
    std::vector<double> winTimes;  // the latest, oldest first, for the median
    double bestBvPerSecond = 0;
    double bvPerSecondSum = 0;
    long long bvPerSecondWins = 0;  // timed wins that took any time
    // 3BV and presses: over every game, and over the wins whose presses are known.
    long long bvSum = 0;
    long long pressSum = 0;
    long long winBvSum = 0;
    long long winPressSum = 0;
    std::vector<RecentResult> recent;  // the latest, oldest first
    long long lastPlayed = 0;          // the order of play, to drop the longest unplayed

    long long played() const { return won + lost + abandoned; }
    double win_rate() const;                        // 0..1; 0 without games
    std::optional<double> mean_time() const;
    std::optional<double> median_time() const;
    std::optional<double> efficiency() const;       // 3BV / presses over wins
    std::optional<double> mean_bv_per_second() const;
    double mean_bv() const;
};

// What the file keeps, so that it stays small whatever is played.
inline constexpr std::size_t statsMaxBoards = 200;
inline constexpr std::size_t statsMaxWinTimes = 500;
inline constexpr std::size_t statsRecentResults = 20;

struct GameStats {
    std::vector<BoardStats> boards;  // most recently played first
    long long playCounter = 0;

    const BoardStats* find(const StatsKey& key) const;
    // Counts the game in; the board's entry moves to the front. What the game did to the
    // streak: true when it extended it.
    bool add(const FinishedGame& game);
};

// The file's text, and its reader: an entry the reader cannot take whole is left out and
// noted, which marks the file to be kept aside (the next write would lose it).
std::string stats_text(const GameStats& stats);
ReadResult stats_read(std::string_view text, GameStats& stats);
inline constexpr JsonLimits statsLimits{4u << 20, 400'000, 8};

// A figure with a fixed number of decimals, as the table and the screens show it ("66.7").
std::string stats_fixed(double value, int decimals);

// The table of every board, one row each, for a terminal (aligned columns) or as CSV.
std::string stats_table(const GameStats& stats);
std::string stats_csv(const GameStats& stats);

} // namespace vornisk

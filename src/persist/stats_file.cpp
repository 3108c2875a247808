// "stats.json": read once at start-up, counted into as each game ends, written whole in the
// background through the same crash-safe replace as the other files.
#include "persist/stats_file.hpp"

#include "minefield/board_3bv.hpp"
#include "minefield/grid_control.hpp"
#include "persist/file_care.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
// Holds the run's statistics in memory and mirrors them to disk. A board that ends becomes a
// FinishedGame, is added to the shared totals, and the whole is queued for writing; the outcome
// stays available for later queries. Loading resets both globals, so it has to come before the
// first count.
GameStats stats;
CountedGame lastCounted;

void write_stats()
{
    // A file the start-up could not open is the player's and stays as it is (said at start-up).
    if (!care_may_replace(statsFile)) {
        return;
    }
    // The copy is taken here, on the calling thread, so games counted later cannot change what the
    // writer turns into text.
    platform().files->replace_in_background(statsFile, [copy = stats] { return stats_text(copy); });
}
} // namespace

const GameStats& game_stats()
{
    return stats;
}

const CountedGame& stats_last_counted()
{
    return lastCounted;
}

void scr_load_stats()
{
    stats = GameStats{};
    lastCounted = CountedGame{};
    ReadResult result;
    const FileRead file = care_load(statsFile, statsLimits.maxBytes, result);
    if (file.status == ReadStatus::missing) {
        return;
    }
    if (file.ok()) {
        result = stats_read(file.content, stats);
    }
    if (!result.read || result.keepFile) {
        care_keep(statsFile, file.status, result);
    }
    log_read_result(statsFile, result);
}

std::optional<FinishedGame> stats_finished_game(const oGridControl& g, GameOutcome outcome)
{
    if (g.importedBoard) {
        return std::nullopt;
    }
    FinishedGame game;
    game.key = stats_key(g.gridWidth, g.gridHeight, g.gridMines, g.noGuessBoard != 0);
    game.outcome = outcome;
    game.time = g.gameplayTime;
    game.bv = board_3bv(g.mineGrid);
    if (!g.pressesUnknown) {
        game.presses = g.presses;
    }
    game.timed = g.hintUsed == 0;
    return game;
}

CountedGame scr_stats_count(const std::optional<FinishedGame>& game)
{
    CountedGame counted;
    if (!game) {
        lastCounted = counted;
        return counted;
    }
    counted.counted = true;
    // The old streak is read out before add runs, because add changes the boards this pointer
    // leads into.
    const BoardStats* before = stats.find(game->key);
    counted.streakBefore = before != nullptr ? before->streak : 0;
    counted.extendedStreak = stats.add(*game);
    // Relies on add leaving the counted board at the front; with another order this would report a
    // different board's streak.
    counted.streak = stats.boards.front().streak;
    // The time check keeps the division off zero: a bv of 30 in a time of 20 gives 1.5, while a
    // win at time 0 leaves the rate empty.
    if (game->outcome == GameOutcome::won && game->timed && game->time > 0) {
        counted.bvPerSecond = game->bv / game->time;
    }
    write_stats();
    lastCounted = counted;
    return counted;
}

CountedGame scr_stats_count_game(const oGridControl& g, GameOutcome outcome)
{
    return scr_stats_count(stats_finished_game(g, outcome));
}

std::optional<FinishedGame> stats_abandoned_game(const oGridControl& g)
{
    return game_in_progress(g) ? stats_finished_game(g, GameOutcome::abandoned) : std::nullopt;
}

} // namespace vornisk

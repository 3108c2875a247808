// Boards that the solver clears from the first press without a guess.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vornisk {

// How long a player waits for a no-guess board before the ordinary placement is offered.
inline constexpr std::chrono::seconds noGuessPatience{10};

struct NoGuessRequest {
    int width = 0;
    int height = 0;
    // Taken as the ordinary placement takes it: at most every cell; a count below 0 is 0.
    int mines = 0;
    // The first press: never a mine and, where the board leaves room, its 5 x 5 block is free.
    int pressX = 0;
    int pressY = 0;
    std::uint64_t seed = 0;
    // Gives up (uncertified) when this passes.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Fresh placements tried before giving up on a board that cannot be made guess-free (a
    // 3 x 3 board with one mine always needs a guess).
    int maxTries = 200;
};

struct NoGuessBoard {
    int width = 0;
    int height = 0;
    // Mines placed (the request's count, clamped to the board).
    int mines = 0;
    // 1 where a mine lies, row by row (index y * width + x); empty unless certified, so an
    // uncertified board is never played as guess-free.
    std::vector<std::uint8_t> mineGrid;
    bool certified = false;
    // Stopped by the cancel flag or the deadline (certified is then false).
    bool cancelled = false;
    // Placements started, and mines moved where the solver stalled.
    int tries = 0;
    int moves = 0;
    double elapsedMs = 0;
};

// Runs on any thread: it touches no global state and draws from its own generator seeded by
// request.seed, so a seed always gives the same board. It checks `cancel` often and returns
// soon after it is set. `progress`, when given, is raised from 0 to 1000 as the share of the
// safe cells the solver has opened grows.
NoGuessBoard generate_no_guess(const NoGuessRequest& request, const std::atomic<bool>& cancel,
                               std::atomic<int>* progress = nullptr);

} // namespace vornisk

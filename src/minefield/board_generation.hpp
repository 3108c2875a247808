// The no-guess first press: the board is generated on a worker thread while frames keep
// running, and the press completes when it is ready.
//
// The job owns its thread. Whatever ends the board it was started for (a new game, leaving
// for the main menu, an import, the application's end, the controller's destruction) cancels
// it, which asks the generator to stop and joins the thread before anything it could touch
// goes away: the worker reads only its own copy of the request and writes only the job's
// result, which the frame thread takes once the worker has said it is done. A build without
// threads (core/build_kind.hpp) makes the board within start().
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "minefield/no_guess_generator.hpp"

namespace vornisk {

class oGridControl;

// The generator the worker runs; `cancel` turns true when the board is no longer wanted, and
// the generator raises `progress` from 0 to 1000 as it gets on (the ring shows it).
using BoardGenerator =
    std::function<NoGuessBoard(const NoGuessRequest&, const std::atomic<bool>& cancel, std::atomic<int>& progress)>;

class BoardGeneration {
public:
    BoardGeneration() = default;
    BoardGeneration(const BoardGeneration&) = delete;
    BoardGeneration& operator=(const BoardGeneration&) = delete;
    ~BoardGeneration() { cancel(); }

    // Starts the worker (cancelling one still running). The generator gets its own copy of
    // the request, with a seed of its own: the game's one random generator stays on the
    // frame thread. An uncertified board is never played as a guess-free one.
    void start(const NoGuessRequest& request, BoardGenerator generator);
    // True from start until the result is taken or the job cancelled.
    bool running() const { return worker_.joinable() || done_.load(std::memory_order_acquire); }
    // The result once the worker is done (the thread joined); nothing before.
    std::optional<NoGuessBoard> take();
    // Waits for the worker to finish (its result stays to be taken); for headless scripts,
    // whose frames run faster than the worker's clock.
    void wait();
    // Asks the generator to stop and waits for the thread; the result is dropped.
    void cancel();
    // The generator's progress, 0 to 1 (also read while it runs).
    double progress() const { return progress_.load(std::memory_order_relaxed) / 1000.0; }

private:
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> progress_{0};
    NoGuessBoard result_;
};

// Seconds a no-guess generation may take before the game offers the ordinary placement.
inline constexpr double noGuessDeadlineS = 10;
// The engine's no-guess generator as the worker runs it.
BoardGenerator scr_no_guess_default_generator();

// The generator and the time it is given, replaceable by tests (a slow one, one that fails);
// by default the no-guess generator with 10 s.
void scr_no_guess_generator_set(BoardGenerator generator, double deadlineS);
void scr_no_guess_generator_reset();

// The first press on a board with "No Guessing" on: starts the generation for the press at
// (x, y) (pressX, pressY: where the end wave will start). The press itself waits.
void scr_no_guess_start(oGridControl& g, int x, int y, double pressX, double pressY);
// Called each frame while a generation runs: true once its board is in place (the mines
// placed and counted, the first press still to be made on it), false while it runs or when
// it failed (generationFailed is then set).
bool scr_no_guess_poll(oGridControl& g);
// The design's own random placement for the waiting press, after a failed generation.
void scr_no_guess_place_ordinary(oGridControl& g);
// Drops the waiting press and any generation still running.
void scr_no_guess_cancel(oGridControl& g);

} // namespace vornisk

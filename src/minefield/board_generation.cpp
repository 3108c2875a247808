// The no-guess first press: the worker thread, and the waiting press around it.
#include "minefield/board_generation.hpp"

#include <chrono>
#include <limits>
#include <utility>

#include "core/log.hpp"
#include "core/random.hpp"
#include "core/build_kind.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

void BoardGeneration::start(const NoGuessRequest& request, BoardGenerator generator)
{
    cancel();
    cancel_.store(false);
    done_.store(false);
    progress_.store(0);
    result_ = NoGuessBoard{};
    if (!threadsAvailable) {
        // Made before the next frame: the press opens its board at once, and the deadline
        // still bounds the wait.
        result_ = generator(request, cancel_, progress_);
        done_.store(true, std::memory_order_release);
        return;
    }
    // The worker gets its own copies; it touches nothing of the job but the result and the
    // done flag, which it sets last.
    worker_ = std::thread([this, req = request, run = std::move(generator)] {
        NoGuessBoard board = run(req, cancel_, progress_);
        result_ = std::move(board);
        done_.store(true, std::memory_order_release);
    });
}

std::optional<NoGuessBoard> BoardGeneration::take()
{
    if (!done_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    wait();
    done_.store(false);
    return std::exchange(result_, NoGuessBoard{});
}

void BoardGeneration::wait()
{
    if (worker_.joinable()) {
        worker_.join();
    }
}

void BoardGeneration::cancel()
{
    cancel_.store(true);
    wait();
    done_.store(false);
    result_ = NoGuessBoard{};
}

namespace {
BoardGenerator& generator_in_use()
{
    static BoardGenerator generator;
    return generator;
}

double& deadline_in_use()
{
    static double deadline = noGuessDeadlineS;
    return deadline;
}
} // namespace

void scr_no_guess_generator_set(BoardGenerator generator, double deadlineS)
{
    generator_in_use() = std::move(generator);
    deadline_in_use() = deadlineS;
}

BoardGenerator scr_no_guess_default_generator()
{
    return [](const NoGuessRequest& request, const std::atomic<bool>& cancel, std::atomic<int>& progress) {
        return generate_no_guess(request, cancel, &progress);
    };
}

void scr_no_guess_generator_reset()
{
    scr_no_guess_generator_set(scr_no_guess_default_generator(), noGuessDeadlineS);
}

void scr_no_guess_start(oGridControl& g, int x, int y, double pressX, double pressY)
{
    if (!generator_in_use()) {
        scr_no_guess_generator_reset();
    }
    NoGuessRequest request;
    request.width = g.gridWidth;
    request.height = g.gridHeight;
    request.mines = g.gridMines;
    request.pressX = x;
    request.pressY = y;
    // Drawn from the game's generator, so that a fixed seed gives the same boards.
    request.seed = static_cast<std::uint64_t>(random_irange(0, std::numeric_limits<int>::max()));
    request.deadline = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(deadline_in_use()));
    g.noGuessPending = 1;
    g.generationFailed = 0;
    g.generationTime = 0;
    g.pendingPressX = x;
    g.pendingPressY = y;
    g.pendingFinalX = pressX;
    g.pendingFinalY = pressY;
    g.generation.start(request, generator_in_use());
}

bool scr_no_guess_poll(oGridControl& g)
{
    if (!g.noGuessPending || g.generationFailed) {
        return false;
    }
    std::optional<NoGuessBoard> board = g.generation.take();
    if (!board) {
        return false;
    }
    // Only a certified board of this board's size is played as guess-free.
    if (!board->certified || !scr_grid_take_mines(g, board->mineGrid)) {
        log("No guess-free board of ", g.gridWidth, " x ", g.gridHeight, " with ", g.gridMines, " mines after ",
            board->tries, " placements");
        g.generationFailed = 1;
        return false;
    }
    g.noGuessBoard = 1;
    log("Generated a guess-free board in ", board->elapsedMs, " ms (", board->tries, " placements, ", board->moves,
        " mines moved)");
    return true;
}

void scr_no_guess_place_ordinary(oGridControl& g)
{
    g.generation.cancel();
    g.generationFailed = 0;
    scr_grid_mines_from_press(g, g.pendingPressX, g.pendingPressY);
    g.noGuessBoard = 0;
}

void scr_no_guess_cancel(oGridControl& g)
{
    g.generation.cancel();
    g.noGuessPending = 0;
    g.generationFailed = 0;
    g.generationTime = 0;
}

} // namespace vornisk

// A no-guess generator for tests, held at a gate: the worker waits until the test opens the
// gate or the game cancels it, then gives the board it was handed, certified. And a guard that
// puts the engine's generator back however a test ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "minefield/board_generation.hpp"

namespace vornisk::test {

class GatedGenerator {
public:
    explicit GatedGenerator(std::vector<std::uint8_t> board) : board_(std::move(board)) {}

    BoardGenerator generator()
    {
        return [this](const NoGuessRequest& request, const std::atomic<bool>& cancel, std::atomic<int>& progress) {
            progress.store(400);
            std::unique_lock lock(mutex_);
            started = true;
            wake_.notify_all();
            // Woken by the gate, or looking at the cancel flag every millisecond.
            while (!open_ && !cancel.load()) {
                wake_.wait_for(lock, std::chrono::milliseconds(1));
            }
            NoGuessBoard board;
            board.width = request.width;
            board.height = request.height;
            board.cancelled = cancel.load();
            sawCancel.store(board.cancelled);
            if (!board.cancelled) {
                board.mineGrid = board_;
                board.certified = true;
            }
            return board;
        };
    }
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        wake_.notify_all();
    }

    // The worker has begun: the test waits for that, never for a time.
    void wait_started()
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return started; });
    }
    bool has_started()
    {
        std::lock_guard lock(mutex_);
        return started;
    }

    std::atomic<bool> sawCancel{false};

private:
    std::vector<std::uint8_t> board_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool open_ = false;
    bool started = false;
};

// A generator that never finds a board, at once.
inline BoardGenerator failing_generator()
{
    return [](const NoGuessRequest&, const std::atomic<bool>&, std::atomic<int>&) { return NoGuessBoard{}; };
}

// Puts the engine's generator back however a test ends.
struct GeneratorGuard {
    GeneratorGuard(BoardGenerator generator, double deadlineS) { scr_no_guess_generator_set(std::move(generator), deadlineS); }
    ~GeneratorGuard() { scr_no_guess_generator_reset(); }
};

} // namespace vornisk::test

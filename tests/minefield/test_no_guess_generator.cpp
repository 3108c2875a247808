// The no-guess generator: boards the brute force clears from the press, the first press's
// rules and the mine count kept, the same board for the same seed, and stopping on request.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

#include "minefield/brute_force_player.hpp"
#include "minefield/no_guess_generator.hpp"
#include "minefield/solver.hpp"

namespace vornisk {
namespace {

std::atomic<bool> noCancel{false};

NoGuessRequest request_of(int w, int h, int mines, int px, int py, std::uint64_t seed)
{
    NoGuessRequest r;
    r.width = w;
    r.height = h;
    r.mines = mines;
    r.pressX = px;
    r.pressY = py;
    r.seed = seed;
    return r;
}

int mines_in_block(const NoGuessBoard& b, int px, int py)
{
    int count = 0;
    for (int y = std::max(py - 2, 0); y <= std::min(py + 2, b.height - 1); ++y) {
        for (int x = std::max(px - 2, 0); x <= std::min(px + 2, b.width - 1); ++x) {
            count += b.mineGrid[static_cast<std::size_t>(y * b.width + x)];
        }
    }
    return count;
}

struct SmallCase {
    int width, height, mines, boards;
};

// 1400 boards; VORNISK_CERTIFY_BOARDS=10000 checks that many in the same shares.
TEST(NoGuessGenerator, SmallBoardsNeedNoGuessByTheBruteForce)
{
    const SmallCase cases[] = {
        {8, 8, 10, 300}, {8, 8, 16, 300}, {8, 8, 22, 200}, {7, 6, 9, 200}, {5, 5, 4, 200}, {8, 3, 5, 200},
    };
    const char* asked = std::getenv("VORNISK_CERTIFY_BOARDS");
    const double scale = asked != nullptr ? std::max(std::atof(asked), 1.0) / 1400 : 1.0;
    std::uint64_t seed = 1;
    int total = 0;
    for (const SmallCase& c : cases) {
        int certified = 0;
        const int boards = std::max(1, static_cast<int>(std::lround(c.boards * scale)));
        total += boards;
        for (int i = 0; i < boards; ++i, ++seed) {
            const int px = static_cast<int>(seed * 7 % static_cast<std::uint64_t>(c.width));
            const int py = static_cast<int>(seed * 5 % static_cast<std::uint64_t>(c.height));
            const NoGuessBoard b = generate_no_guess(request_of(c.width, c.height, c.mines, px, py, seed), noCancel);
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "/" + std::to_string(c.mines) +
                         " seed " + std::to_string(seed));
            ASSERT_FALSE(b.cancelled);
            if (!b.certified) {
                EXPECT_TRUE(b.mineGrid.empty());
                continue;
            }
            ++certified;
            ASSERT_EQ(b.mineGrid.size(), static_cast<std::size_t>(c.width * c.height));
            EXPECT_EQ(std::count(b.mineGrid.begin(), b.mineGrid.end(), 1), c.mines);
            EXPECT_EQ(mines_in_block(b, px, py), 0);
            EXPECT_TRUE(test::brute_clears(c.width, c.height, b.mineGrid, py * c.width + px));
        }
        // Every one of these requests leaves room for a guess-free board.
        EXPECT_EQ(certified, boards) << c.width << "x" << c.height << "/" << c.mines;
    }
    std::printf("boards checked by brute force: %d\n", total);
}

// Plays the board as the player would, asking the public solver for certain cells only.
bool solver_clears(const NoGuessBoard& b, int px, int py)
{
    const std::vector<int> near = test::numbers_of(b.width, b.height, b.mineGrid);
    std::vector<int> cells(b.mineGrid.size(), -1);
    test::open_cell(b.width, b.height, near, cells, py * b.width + px);
    BoardView view{b.width, b.height, b.mines, {}, false};
    for (;;) {
        view.cells.assign(cells.begin(), cells.end());
        const SolveResult r = solve(view);
        if (r.safe.empty()) {
            return std::count(cells.begin(), cells.end(), -1) == b.mines;
        }
        for (const int c : r.safe) {
            if (b.mineGrid[static_cast<std::size_t>(c)] != 0) {
                return false;
            }
            test::open_cell(b.width, b.height, near, cells, c);
        }
    }
}

struct PressCase {
    const char* name;
    int width, height, mines, px, py;
};

TEST(NoGuessGenerator, KeepsTheFirstPressRulesOnLargerBoards)
{
    const PressCase cases[] = {
        {"expert, centre", 30, 16, 99, 15, 8},
        {"expert, corner", 30, 16, 99, 0, 0},
        {"expert, edge", 30, 16, 99, 29, 7},
        {"tall and narrow", 6, 40, 40, 3, 39},
        {"wide, 25 %", 80, 40, 800, 40, 20},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> progress{0};
        const NoGuessBoard b = generate_no_guess(request_of(c.width, c.height, c.mines, c.px, c.py, 7), noCancel, &progress);
        ASSERT_TRUE(b.certified);
        EXPECT_EQ(b.mines, c.mines);
        EXPECT_EQ(std::count(b.mineGrid.begin(), b.mineGrid.end(), 1), c.mines);
        EXPECT_EQ(mines_in_block(b, c.px, c.py), 0);
        EXPECT_EQ(progress.load(), 1000);
        EXPECT_TRUE(solver_clears(b, c.px, c.py));
        // The same seed gives the same board; another seed another one.
        const NoGuessBoard again = generate_no_guess(request_of(c.width, c.height, c.mines, c.px, c.py, 7), noCancel);
        EXPECT_EQ(again.mineGrid, b.mineGrid);
        const NoGuessBoard other = generate_no_guess(request_of(c.width, c.height, c.mines, c.px, c.py, 8), noCancel);
        EXPECT_NE(other.mineGrid, b.mineGrid);
    }
}

TEST(NoGuessGenerator, OpensRegionsWalledInByMines)
{
    // On the way to most 30 % boards the solver walls regions in with mines no number
    // reaches (45, 55 and 66 cells on these). Each is still made in its first placement.
    for (const std::uint64_t seed : {1u, 2u, 18u}) {
        const NoGuessBoard b = generate_no_guess(request_of(100, 100, 3000, 50, 50, seed), noCancel);
        EXPECT_TRUE(b.certified) << seed;
        EXPECT_EQ(b.tries, 1) << seed;
    }
}

struct EdgeCase {
    const char* name;
    int width, height, mines, px, py;
    int placed;
    bool certified;
};

TEST(NoGuessGenerator, CountsAtTheEdgesOfWhatABoardHolds)
{
    const EdgeCase cases[] = {
        // One mine on a 3 x 3 board always lies beside the press, among eight cells alike.
        {"3x3 with one mine", 3, 3, 1, 1, 1, 1, false},
        // Every cell but the press: the press alone wins.
        {"7x10 with 69", 7, 10, 69, 3, 5, 69, true},
        // Every cell a mine: no safe press, nothing to certify.
        {"7x10 with 70", 7, 10, 70, 3, 5, 70, false},
        {"7x10 asking 9999", 7, 10, 9999, 3, 5, 70, false},
        {"no mines", 7, 10, 0, 3, 5, 0, true},
        {"negative count", 7, 10, -4, 3, 5, 0, true},
        // No board at all, or one beyond what the game builds: nothing placed.
        {"no cells", 0, 10, 5, 0, 0, 0, false},
        {"too large", 100000, 100000, 5, 0, 0, 0, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        NoGuessRequest r = request_of(c.width, c.height, c.mines, c.px, c.py, 3);
        r.maxTries = 20;
        const NoGuessBoard b = generate_no_guess(r, noCancel);
        EXPECT_EQ(b.mines, c.placed);
        EXPECT_EQ(b.certified, c.certified);
        EXPECT_FALSE(b.cancelled);
        EXPECT_EQ(b.mineGrid.empty(), !c.certified);
        if (b.certified) {
            EXPECT_EQ(b.mineGrid[static_cast<std::size_t>(c.py * c.width + c.px)], 0);
            EXPECT_EQ(std::count(b.mineGrid.begin(), b.mineGrid.end(), 1), c.placed);
        }
    }
    // A board whose press block must hold mines: the rest of the board is full, the press free.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const NoGuessBoard b = generate_no_guess(request_of(7, 10, 60, 3, 5, seed), noCancel);
        if (b.certified) {
            EXPECT_EQ(b.mineGrid[5 * 7 + 3], 0);
            EXPECT_EQ(std::count(b.mineGrid.begin(), b.mineGrid.end(), 1), 60);
            EXPECT_EQ(mines_in_block(b, 3, 5), 60 - (70 - 25));
            EXPECT_TRUE(test::brute_clears(7, 10, b.mineGrid, 5 * 7 + 3));
        }
    }
}

TEST(NoGuessGenerator, StopsWhenCancelledOrPastItsDeadline)
{
    std::atomic<bool> cancelled{true};
    const NoGuessBoard before = generate_no_guess(request_of(30, 16, 99, 15, 8, 1), cancelled);
    EXPECT_TRUE(before.cancelled);
    EXPECT_FALSE(before.certified);
    EXPECT_TRUE(before.mineGrid.empty());

    NoGuessRequest late = request_of(30, 16, 99, 15, 8, 1);
    late.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const NoGuessBoard past = generate_no_guess(late, noCancel);
    EXPECT_TRUE(past.cancelled);
    EXPECT_FALSE(past.certified);

    // A request that can never be certified, with tries enough to run for ever: only the
    // flag, set from another thread, ends it.
    NoGuessRequest endless = request_of(3, 3, 1, 1, 1, 1);
    endless.maxTries = std::numeric_limits<int>::max();
    std::atomic<bool> stop{false};
    std::atomic<int> progress{0};
    std::thread canceller([&stop, &progress] {
        // Once the generator has reached its first stall it is surely under way.
        while (progress.load() == 0) {
            std::this_thread::yield();
        }
        stop = true;
    });
    const NoGuessBoard stopped = generate_no_guess(endless, stop, &progress);
    canceller.join();
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.certified);
    // The flag may come within the first try already: how far it got is the thread's race.
    EXPECT_GE(stopped.tries, 1);
}

} // namespace
} // namespace vornisk

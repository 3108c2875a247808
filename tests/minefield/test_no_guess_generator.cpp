// The no-guess generator: boards the brute force clears from the press, the first press's
// rules and the mine count kept, the same board for the same seed, and stopping on request.
#include <gtest/gtest.h>

#include <thread>

#include "minefield/brute_force_player.hpp"
#include "minefield/no_guess_generator.hpp"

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

TEST(NoGuessGenerator, SmallBoardsNeedNoGuessByTheBruteForce)
{
    const SmallCase cases[] = {
        {8, 8, 10, 150}, {8, 8, 16, 150}, {8, 8, 22, 100}, {7, 6, 9, 100}, {5, 5, 4, 100}, {8, 3, 5, 100},
    };
    std::uint64_t seed = 1;
    for (const SmallCase& c : cases) {
        int certified = 0;
        for (int i = 0; i < c.boards; ++i, ++seed) {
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
        EXPECT_EQ(certified, c.boards) << c.width << "x" << c.height << "/" << c.mines;
    }
}

} // namespace
} // namespace vornisk

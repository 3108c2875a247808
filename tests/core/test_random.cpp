// The one random generator: closed ranges, uniformity, repeatable seeds, shuffles.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/random.hpp"

namespace vornisk {
namespace {

// Each test first seeds the shared generator, then draws from it and checks what comes out: the
// bounds and spread of many draws, or a whole sequence. The generator's state is global to the
// program, so the seed makes a test's draws independent of whatever ran before it.
TEST(Random, WholeNumbersCoverTheClosedRangeEvenly)
{
    random_seed(7);
    struct Case {
        int a, b;
    };
    for (const Case c : {Case{0, 0}, Case{-3, 3}, Case{0, 6}, Case{5, 104}, Case{-2'000'000'000, 2'000'000'000}}) {
        // In 64 bits: the widest range's length does not fit an int.
        const long long width = static_cast<long long>(c.b) - c.a;
        // Zero turns the counting off for wide ranges: {-3, 3} has width 6 and span 7, but the
        // last case would need four billion counters.
        const int span = width < 1000 ? static_cast<int>(width) + 1 : 0;
        std::vector<int> counts(static_cast<std::size_t>(std::max(span, 1)), 0);
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) {
            const int v = random_irange(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LE(v, c.b);
            if (span > 0) {
                ++counts[static_cast<std::size_t>(v - c.a)];
            }
        }
        if (span > 1) {
            // Every value appears, none far from its share (a fixed seed: no flakiness).
            const double share = static_cast<double>(draws) / span;
            // For {5, 104} the span is 100 and the share 200, so each count must lie between 140
            // and 260.
            for (const int n : counts) {
                EXPECT_GT(n, share * 0.7) << c.a << ".." << c.b;
                EXPECT_LT(n, share * 1.3) << c.a << ".." << c.b;
            }
        }
    }
    EXPECT_EQ(random_irange(4, 2), 4) << "an empty range gives its start";
}

TEST(Random, RealsStayInTheHalfOpenRange)
{
    random_seed(3);
    // Both start beyond the far end of the range, so the first draw replaces them.
    double lowest = 1;
    double highest = -1;
    for (int i = 0; i < 10000; ++i) {
        const double v = random_range(-0.5, 0.5);
        ASSERT_GE(v, -0.5);
        ASSERT_LT(v, 0.5);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // About 100 of the 10000 draws should fall in each outer hundredth of the range.
    EXPECT_LT(lowest, -0.49);
    EXPECT_GT(highest, 0.49);
    EXPECT_EQ(random_range(0, 0), 0);
}

TEST(Random, TheSameSeedGivesTheSameGameAndShufflesArePermutations)
{
    const auto sequence = [](std::uint64_t seed) {
        random_seed(seed);
        std::vector<int> values(50);
        std::iota(values.begin(), values.end(), 0);
        random_shuffle(values);
        // One more draw shows that the shuffle also leaves the generator in the same state.
        values.push_back(random_irange(0, 1000));
        return values;
    };
    const auto first = sequence(11);
    EXPECT_EQ(first, sequence(11));
    EXPECT_NE(first, sequence(12));
    // The last element is that extra draw, not part of the permutation.
    std::vector<int> sorted(first.begin(), first.end() - 1);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
}

} // namespace
} // namespace vornisk

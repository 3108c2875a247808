// A short seeded soak of the whole game: random play with restarts breaks no invariant.
#include <gtest/gtest.h>

#include "soak/soak_run.hpp"

namespace vornisk::soak {
namespace {

TEST(Soak, RandomPlayWithRestartsKeepsEveryInvariant)
{
    for (const std::uint64_t seed : {1u, 2u}) {
        SoakOptions options;
        options.seed = seed;
        // Short enough for CI on two cores under the sanitizers; vornisk_soak runs the long one.
        options.frames = 2500;
        options.framesPerRestart = 700;
        const SoakStats stats = run_soak(options);
        SCOPED_TRACE(soak_report(stats));
        EXPECT_EQ(stats.frames, options.frames);
        EXPECT_EQ(stats.invariantFailures, 0);
        EXPECT_GT(stats.games, 0);
    }
}

} // namespace
} // namespace vornisk::soak

// The one random generator of the game.
#include "core/random.hpp"

#include <chrono>

namespace vornisk {

std::mt19937_64& random_engine()
{
    static std::mt19937_64 engine(0x5eedULL);
    return engine;
}

void random_seed(std::uint64_t seed)
{
    random_engine().seed(seed);
}

std::uint64_t random_varying_seed()
{
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(device()) << 32) ^ now;
}

// The draws are written out rather than taken from <random>'s distributions, whose results
// are not specified across standard libraries.
double random_range(double a, double b)
{
    const double unit = static_cast<double>(random_engine()() >> 11) * 0x1.0p-53;
    return a + (b - a) * unit;
}

} // namespace vornisk

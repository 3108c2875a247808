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

// The draws below are written out rather than taken from <random>'s distributions, whose
// results are not specified across standard libraries.
double random_range(double a, double b)
{
    const double unit = static_cast<double>(random_engine()() >> 11) * 0x1.0p-53;
    return a + (b - a) * unit;
}

namespace {
// The full 128-bit product of two 64-bit numbers, as high and low halves.
void multiply_wide(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low)
{
    const std::uint64_t aLow = a & 0xFFFFFFFFu;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow;
    const std::uint64_t lh = aLow * bHigh;
    const std::uint64_t hl = aHigh * bLow;
    const std::uint64_t hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    low = (middle << 32) | (ll & 0xFFFFFFFFu);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}
} // namespace

int random_irange(int a, int b)
{
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    // Multiply-and-shift with rejection of the few draws that would favour some values:
    // exactly uniform, and a division only in the rare case of a draw near the edge.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    multiply_wide(random_engine()(), span, high, low);
    if (low < span) {
        const std::uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            multiply_wide(random_engine()(), span, high, low);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(high));
}

} // namespace vornisk

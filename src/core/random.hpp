// The one random generator of the game: every random choice draws from it.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace vornisk {

std::mt19937_64& random_engine();

// Seeds the generator; with no fixed seed given on the command line, start-up seeds it
// from a varying source so that every start plays differently.
void random_seed(std::uint64_t seed);
std::uint64_t random_varying_seed();

// A real uniform in [a, b).
double random_range(double a, double b);
namespace random_detail {
// The full 128-bit product of two 64-bit numbers, as high and low halves.
inline void multiply_wide(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(a) * b;
    high = static_cast<std::uint64_t>(product >> 64);
    low = static_cast<std::uint64_t>(product);
#else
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
#endif
}
} // namespace random_detail

// A whole number uniform in the closed range [a, b]. In the header: a placement on a huge
// board draws millions of them in one loop.
inline int random_irange(int a, int b)
{
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    // Multiply-and-shift with rejection of the few draws that would favour some values:
    // exactly uniform, and a division only in the rare case of a draw near the edge.
    std::mt19937_64& engine = random_engine();
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    random_detail::multiply_wide(engine(), span, high, low);
    if (low < span) {
        const std::uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            random_detail::multiply_wide(engine(), span, high, low);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(high));
}

template <class T>
void random_shuffle(std::vector<T>& list)
{
    // Fisher-Yates by hand: std::shuffle's draws differ between standard libraries, and a
    // fixed seed must give the same game everywhere.
    for (std::size_t i = list.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(random_irange(0, static_cast<int>(i - 1)));
        std::swap(list[i - 1], list[j]);
    }
}

} // namespace vornisk

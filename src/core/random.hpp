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
// A whole number uniform in the closed range [a, b].
int random_irange(int a, int b);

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

// The game's run of a job and its plain reference's, timed in turn in one benchmark: the
// median of each and the median of the ratios of the pairs, each pair measured moments
// apart, so that the drift of a shared machine cancels out of the ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace vornisk::bench {

class PairedTimes {
public:
    void add(double gameSeconds, double plainSeconds)
    {
        game_.push_back(gameSeconds);
        plain_.push_back(plainSeconds);
        ratios_.push_back(plainSeconds > 0 ? gameSeconds / plainSeconds : 0);
    }
    // game_ms, plain_ms and ratio (game / plain), medians of the pairs.
    void report(benchmark::State& state) const
    {
        state.counters["game_ms"] = median(game_) * 1000;
        state.counters["plain_ms"] = median(plain_) * 1000;
        state.counters["ratio"] = median(ratios_);
    }

private:
    static double median(std::vector<double> values)
    {
        if (values.empty()) {
            return 0;
        }
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    std::vector<double> game_;
    std::vector<double> plain_;
    std::vector<double> ratios_;
};

} // namespace vornisk::bench

// `vornisk --generate`: times the placement of many boards and reports the spread of their mines.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vornisk {

struct GenerateRun {
    int width = 0;
    int height = 0;
    int mines = 0;
    bool noGuess = false;
    int count = 100;
    // Board i (from 0) draws from seed + i.
    std::uint64_t seed = 1;
};

// Prints one figure a line, its name first; returns the exit code (0).
int run_generate_report(const GenerateRun& run, std::FILE* out);

} // namespace vornisk

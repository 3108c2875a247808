// A seeded random player that runs the whole game on the headless backend, checks the
// invariants after every frame, and ends and restarts the application at random moments.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vornisk::soak {

struct SoakOptions {
    std::uint64_t seed = 1;
    long frames = 5000;
    // Where the game keeps its files across restarts; empty: a fresh temporary folder.
    std::string dataDir;
    // Mean number of frames between two restarts.
    double framesPerRestart = 2500;
    // Failures kept for the report (all are counted).
    std::size_t failuresKept = 20;
};

struct SoakStats {
    long frames = 0;
    long games = 0;
    long wins = 0;
    long losses = 0;
    long restarts = 0;
    long invariantFailures = 0;
    // Frames spent on each screen (the board alone counts as "board").
    std::map<std::string, long> screens;
    std::vector<std::string> failures;
};

SoakStats run_soak(const SoakOptions& options);

// The figures as a few lines of text.
std::string soak_report(const SoakStats& stats);

} // namespace vornisk::soak

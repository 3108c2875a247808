// The command line: what a run is asked to do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.hpp"

namespace vornisk {

// The largest board side --generate takes: the largest board an import takes.
inline constexpr int generateMaxSide = 4096;

struct CommandLine {
    bool help = false;
    bool version = false;
    // --log: the debug lines on the terminal too (VORNISK_LOG=1 does the same).
    bool log = false;
    std::optional<std::uint64_t> seed;
    std::string scriptFile;
    // --art-sheet: write the art sheet there and exit.
    std::string artSheetFile;
    // --icon SIZE FILE: write the application icon there and exit.
    int iconSize = 0;
    std::string iconFile;
    // --generate W H MINES [--no-guess] [--count N]: time N placements headless and exit.
    bool generate = false;
    int generateWidth = 0;
    int generateHeight = 0;
    int generateMines = 0;
    bool noGuess = false;
    int generateCount = 100;
    // --stats: print the statistics table; --stats-csv FILE: write it as CSV. Then exit.
    bool statsTable = false;
    std::string statsCsvFile;
    SdlOptions backend;
};

struct CommandLineParse {
    CommandLine options;
    // Empty when the command line is valid.
    std::string error;
};

CommandLineParse command_line_parse(const std::vector<std::string>& arguments);
std::string command_line_usage();

} // namespace vornisk

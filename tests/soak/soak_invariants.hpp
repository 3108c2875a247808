// Invariants of a running game, checked after every frame of the soak.
#pragma once

#include <string>
#include <vector>

namespace vornisk {
class oGridControl;
}

namespace vornisk::soak {

// Appends one line per broken invariant of the board and the menu stack.
void check_invariants(const oGridControl& g, std::vector<std::string>& failures);

// The part of a game that a restart must bring back.
struct GameSnapshot {
    bool inProgress = false;
    int width = 0;
    int height = 0;
    int mines = 0;
    std::vector<unsigned char> mineGrid;
    std::vector<unsigned char> flagGrid;
    std::vector<unsigned char> clearedGrid;
    double gameplayTime = 0;
};

GameSnapshot snapshot_game(const oGridControl& g);
// Lines naming what of `before` the resumed board `g` does not match.
void check_resumed(const GameSnapshot& before, const oGridControl& g, std::vector<std::string>& failures);

} // namespace vornisk::soak

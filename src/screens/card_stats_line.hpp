// The game-end card's line from the statistics: the win's speed and what became of the streak.
#pragma once

#include <string>

#include "persist/stats_file.hpp"

namespace vornisk {

// "2.41 3BV/s, win streak 3" after a win, "Win streak of 3 ended" after a loss that ended one;
// empty for a game that was not counted (an imported board) or a loss without a streak.
std::string scr_card_stats_text(const CountedGame& game, bool won);

} // namespace vornisk

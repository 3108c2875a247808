// The game-end card's statistics line.
#include "screens/card_stats_line.hpp"

#include <cstdio>

namespace vornisk {

std::string scr_card_stats_text(const CountedGame& game, bool won)
{
    if (!game.counted) {
        return "";
    }
    if (!won) {
        return game.streakBefore > 0 ? "Win streak of " + std::to_string(game.streakBefore) + " ended" : "";
    }
    std::string text;
    if (game.bvPerSecond) {
        char speed[32];
        std::snprintf(speed, sizeof speed, "%.2f 3BV/s, ", *game.bvPerSecond);
        text = speed;
    }
    text += (text.empty() ? "Win streak " : "win streak ") + std::to_string(game.streak);
    return text;
}

} // namespace vornisk

// The game-end card's statistics line.
#include "screens/card_stats_line.hpp"

namespace vornisk {

// Rules out uncounted games first, then losses, so only a counted win reaches the optional speed
// and the streak.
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
        text = stats_fixed(*game.bvPerSecond, 2) + " 3BV/s, ";
    }
    // Without a speed in front, the streak opens the line and takes the capital: "Win streak 3".
    text += (text.empty() ? "Win streak " : "win streak ") + std::to_string(game.streak);
    return text;
}

} // namespace vornisk

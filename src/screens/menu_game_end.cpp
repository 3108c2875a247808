// oMenuGameEnd: the game-end card.
#include "screens/menu_game_end.hpp"

#include <nlohmann/json.hpp>

namespace vornisk {

void oMenuGameEnd::frame_update() {}

void oMenuGameEnd::dump(nlohmann::json& fields) const
{
    fields["lost"] = lost;
    fields["newHighscore"] = newHighscore;
    fields["newHighscoreValue"] = newHighscoreValue;
}

} // namespace vornisk

// The game floor, over screens, menu, render, persist, input, minefield, look, platform, art,
// core: it wires them into the running game.
// The start of the game: both scenes registered, then the boot scene.
#pragma once

#include "screens/scenes.hpp"

namespace vornisk {

// Registers both scenes with the runtime.
void register_game_scenes();

// Registers the scenes and starts the boot scene.
void game_start();

} // namespace vornisk

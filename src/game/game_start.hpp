// The game floor: wires the floors below it (screens, menu, render, persist, input,
// minefield, look, platform, art, core) into the running game. Start-up begins here.
#pragma once

#include "screens/scenes.hpp"

namespace vornisk {

// Registers both scenes with the runtime.
void register_game_scenes();

// Registers the scenes and starts the boot scene.
void game_start();

} // namespace vornisk

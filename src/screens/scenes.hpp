// The two scenes of the game: the boot scene and the main scene rMain.
#pragma once

namespace vornisk {

inline constexpr const char* bootScene = "rInit";
inline constexpr const char* mainScene = "rMain";

// Registers both scenes with the runtime.
void register_game_scenes();

// Registers the scenes and starts the boot scene.
void game_start();

} // namespace vornisk

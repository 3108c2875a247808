// The two scenes of the game: the boot scene and the main scene rMain.
#pragma once

namespace vornisk {

inline constexpr const char* bootScene = "rInit";
inline constexpr const char* mainScene = "rMain";

// Draw depths of the main scene; a lower depth is drawn in front. The board with its overlay
// lies behind every screen; the game-end card passes in front of a main menu fading in
// behind it; the settings screen covers everything.
inline constexpr double boardDepth = 1000;
inline constexpr double menuMainDepth = 200;
// The statistics screen opens over the main menu.
inline constexpr double menuStatsDepth = 150;
inline constexpr double menuGameEndDepth = 100;
inline constexpr double menuSettingsDepth = 50;

} // namespace vornisk

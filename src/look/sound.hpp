// Sound and vibration: audio_play, the sound ids and the phone's vibration. The rules that
// choose, pitch and group the board's sounds are the minefield's (minefield/board_sounds.hpp).
#pragma once

#include <optional>

#include "platform/platform.hpp"

namespace vornisk {

// Sound ids. The id is data: the rules choose sounds by number.
inline constexpr int sndFlagSet = 0;
inline constexpr int sndFlagClear = 1;
inline constexpr int sndMinePop = 2;
inline constexpr int sndMineReset = 3;
inline constexpr int sndExplode = 4;
inline constexpr int sndClearOne = 5;
inline constexpr int sndClearThree = 6;
inline constexpr int sndClearFour = 7;
inline constexpr int sndClearTwoA = 8;
inline constexpr int sndClearTwoB = 9;
inline constexpr int sndClearTwoC = 10;

// Starts a sound once at gain × audioVolume (audioVolume alone without a gain), at its own
// pitch unless one is given. Below a volume of 0.05 nothing plays.
SoundHandle audio_play(int id, std::optional<double> gain = std::nullopt, std::optional<double> pitch = std::nullopt);

// Asks the phone for one vibration.
void vibration_request();

} // namespace vornisk

// Sound and vibration: audio_play, the sounds of the board's events and the rules that
// pitch, group and thin them out during bursts.
#pragma once

#include <optional>

#include "platform/platform.hpp"

namespace vornisk {

class oGridControl;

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

// A flag was placed (or removed): its sound at the flag pitch, which then climbs.
void scr_sound_flag_toggled(oGridControl& g, bool placed);
// The first mine of a game was uncovered.
void scr_sound_explode();
// The mine wave reaches a cell: a pop, rarer, quieter and higher as the wave grows.
void scr_sound_mine_pop(oGridControl& g);
// The reset ripple removes a mine or a flag; silent on the way to the main menu.
void scr_sound_ripple_mine(const oGridControl& g);
void scr_sound_ripple_flag(const oGridControl& g);
// A safe covered cell was uncovered: it waits in soundsToPlay, at most ten at a time.
void scr_sound_queue_clear(oGridControl& g);

// Once per frame: mine pitch decay, clearing-sound grouping, clear and flag pitch decays.
void scr_sound_update(oGridControl& g);

} // namespace vornisk

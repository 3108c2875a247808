// The sounds of the board's events and the rules that pitch, group and thin them out during
// bursts. They read and keep the sound state of oGridControl.
#pragma once

#include "look/sound.hpp"

namespace vornisk {

class oGridControl;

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

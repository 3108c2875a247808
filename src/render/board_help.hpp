// What the board's overlay shows of the help around a first press and a hint: the progress
// ring while a no-guess board is being made, the mark on a hinted cell, and the hint's
// message when it marks none.
#pragma once

namespace vornisk {

class oGridControl;

// Seconds of frames a generation runs before its ring shows: a quick board opens without it.
inline constexpr double ringDelaySeconds = 0.15;

// The ring, the mark and the message as this frame shows them (each only when it is due).
void scr_board_help_draw(const oGridControl& g);

// The message's text for oGridControl::hintMessage; empty for none.
const char* scr_hint_message_text(int message);

} // namespace vornisk

// The sound libraries' own messages kept off the player's terminal.
#pragma once

namespace vornisk {

// Before the first OpenAL call: OpenAL Soft logs nothing unless ALSOFT_LOGLEVEL is set (or
// the debug log is shown on the terminal), and ALSA's error messages go to the debug log.
// The player still gets the game's own line when there is no sound.
void audio_library_log_quiet(bool showLibraryLog);

} // namespace vornisk

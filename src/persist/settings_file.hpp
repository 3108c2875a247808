// The settings file "save.json": every setting, the desktop window and the best times.
#pragma once

#include <string>
#include <string_view>

#include "persist/reader.hpp"

namespace vornisk {

// The JSON boolean of a 0/1 setting: true only for 1.
bool boolify(double value);
// The file's text of a mines-left mode: "always" (0), "never" (2), "five" for any other.
std::string scr_showmines_get_string(int value);

// The whole file's text, built from the current globals. On a phone there is no window_size.
std::string scr_settings_text();
// Takes the settings of a file's text into the globals. A missing key keeps the current value;
// a value of the wrong type is ignored like a missing one, a board side, mine count or window
// side out of range is taken at the nearest playable value; both are noted. Whatever was
// ignored would be lost by the next write, so it marks the file to be kept aside.
ReadResult scr_settings_read(std::string_view text);

// Start-up: reads "save.json", when there is one, over the defaults; one log line for what
// it ignored. A file it could not take whole is kept (moved aside, or left alone).
void scr_load_settings();
// Hands "save.json", whole, to the files' writer, which writes it while the game goes on (a
// failure is logged there and keeps the old file); false when the file is one the start-up left
// alone. Every later read of the file through the files sees it written.
bool scr_settings_write();

} // namespace vornisk

// Grid labels: the text of a board size and mine count, "12x22 40*".
#pragma once

#include <string>

namespace vornisk {

class oGridControl;

// Width first, as configured.
std::string scr_format_gridstring(int width, int height, int mines);
// The smaller side first, so that a board and its transpose share one record key.
std::string scr_format_gridstring_unordered(int a, int b, int mines);
inline constexpr const char* noGuessRecordMark = " no-guess";
// The key of a board's record: the unordered label, and for a board that logic alone clears
// the mark " no-guess", so that such a board keeps records of its own ("16x30 99* no-guess").
std::string scr_record_key(int a, int b, int mines, bool noGuess);
// The record key of the board in play.
std::string scr_board_record_key(const oGridControl& g);

} // namespace vornisk

// The legacy saved game "save.sav": one value per line, read once and then deleted.
//
// Lines: 1 format version (not used), 2 width, 3 height, 4 mine total, 5 mine grid,
// 6 uncovered grid, 7 flag grid, 8 play time in seconds, 9 zoom level, 10 camera x, 11 camera y.
// A grid line is the grid container's one-line text form: its width and height, then every
// value row by row (y outer, x inner), all separated by blanks, e.g. "2 2 0 1 0 0".
#pragma once

#include <string_view>

#include "core/grid.hpp"
#include "persist/reader.hpp"

namespace vornisk {

class oGridControl;
class oCamera;

// Takes a legacy file's text into the board and the camera (which may be missing). The file
// is taken whole or not at all: one unusable line rejects it and leaves both untouched. Grid
// values other than 0 count as 1; lines after the eleventh are not read.
ReadResult scr_load_grid_old_text(std::string_view text, oGridControl& g, oCamera* camera);
// Reads "save.sav" piece by piece into the board and the live camera; logs one line when it
// was rejected.
ReadResult scr_load_grid_old(oGridControl& g);

} // namespace vornisk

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

// A grid line of a width x height board into `grid` as 0/1 values (any value but 0 is 1);
// false, and the grid left as it was, when the line is not exactly such a grid.
bool legacy_grid_from_line(std::string_view line, int width, int height, Grid<std::uint8_t>& grid);

// Takes a legacy file's text into the board and the camera (which may be missing). The file
// is taken whole or not at all: one unusable line rejects it and leaves both untouched.
ReadResult scr_load_grid_old_text(std::string_view text, oGridControl& g, oCamera* camera);
// Reads "save.sav" into the board and the live camera; logs one line when it was rejected.
ReadResult scr_load_grid_old(oGridControl& g);

} // namespace vornisk

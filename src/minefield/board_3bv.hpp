// The board's 3BV: the fewest presses that uncover every safe cell of a mine layout.
#pragma once

#include <cstdint>

#include "core/grid.hpp"

namespace vornisk {

// Each opening (a connected region, across corners too, of safe cells with no mine around
// them, with its numbered border) counts one press; each safe numbered cell outside every
// opening counts one more. Any non-zero value in `mines` is a mine.
int board_3bv(const Grid<std::uint8_t>& mines);

} // namespace vornisk

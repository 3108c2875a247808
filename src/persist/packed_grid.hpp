// The packed grids of the saved game: 0/1 grids as bits, in the file's column-by-column form
// and in the row-by-row form in which a save takes them from the board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/grid.hpp"

namespace vornisk {

// Packed grids: cells column by column (cell x * height + y), eight to a byte, the first
// of each eight in the highest bit; the last byte's unused low bits are 0.
std::size_t packed_grid_bytes(int width, int height);
// Appends the packed bytes of a 0/1 grid to the buffer.
void buffer_write_bool_grid(std::vector<std::uint8_t>& buffer, const Grid<std::uint8_t>& grid, int width, int height);
// Resizes the grid to width x height and fills it from the packed bytes; false, and the
// grid left as it was, when there are fewer bytes than the board needs.
bool buffer_read_bool_grid(std::span<const std::uint8_t> bytes, Grid<std::uint8_t>& grid, int width, int height);

// A 0/1 grid as bytes of eight rows, in the order of the board's memory: byte b * width + x
// holds column x's rows 8b to 8b + 7, row 8b + k in bit 7 - k (bits past the height 0).
// Taking it reads the board once, straight through, and writes an eighth of that, also in
// order: the cheapest copy of a large board that a save can make in its frame. The file's
// column order is the transpose of these bytes, made later from them alone.
struct CellBands {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};
// The bands of a width x height board (a cell the grid lacks is 0), in `into`'s buffer when
// it has the room already.
void cell_bands_of(const Grid<std::uint8_t>& grid, int width, int height, CellBands& into);
// Appends the packed bytes of the board that the bands hold.
void append_packed(std::vector<std::uint8_t>& buffer, const CellBands& bands);

} // namespace vornisk

// Helpers for the headless dump: grids as rows of digits or numbers, streamed into the file.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/grid.hpp"

namespace vornisk {

// While a dump is written to a file, grids are not built as JSON: each leaves a placeholder
// in the tree and is written straight from the board when the text reaches it, so that a
// dump costs a few bytes per cell whatever the board's shape.
class StreamedGrids {
public:
    using Writer = std::function<void(std::string& buffer, std::ostream& out)>;
    // Becomes the active one until destroyed.
    StreamedGrids();
    ~StreamedGrids();
    StreamedGrids(const StreamedGrids&) = delete;
    StreamedGrids& operator=(const StreamedGrids&) = delete;

    static StreamedGrids* active();
    // The placeholder text that stands for the grid `writer` writes.
    std::string defer(Writer writer);
    // Writes the dump's text with every placeholder replaced by its grid.
    void write(const std::string& text, std::ostream& out);

private:
    std::string tag_;
    std::vector<Writer> writers_;
};

// Moves the buffer into the file once it holds a good piece.
void flush_dump_buffer(std::string& buffer, std::ostream& out, bool force = false);
// The JSON text of a number in a grid row, as the rest of the dump writes numbers.
void append_dump_number(std::string& buffer, double value);

template <class T>
bool grid_is_digits(const Grid<T>& grid)
{
    for (const T value : grid.values()) {
        const double v = static_cast<double>(value);
        if (!(v >= 0 && v <= 9 && v == static_cast<double>(static_cast<int>(v)))) {
            return false;
        }
    }
    return true;
}

// The grid's JSON text on one line, as grid_to_json would give it.
template <class T>
void write_grid_rows(const Grid<T>& grid, std::string& buffer, std::ostream& out)
{
    const bool digits = grid_is_digits(grid);
    buffer += '[';
    for (int y = 0; y < grid.height(); ++y) {
        if (y > 0) {
            buffer += ',';
        }
        buffer += digits ? '"' : '[';
        for (int x = 0; x < grid.width(); ++x) {
            if (digits) {
                buffer += static_cast<char>('0' + static_cast<int>(grid.get(x, y)));
            } else {
                if (x > 0) {
                    buffer += ',';
                }
                append_dump_number(buffer, static_cast<double>(grid.get(x, y)));
            }
            flush_dump_buffer(buffer, out);
        }
        buffer += digits ? '"' : ']';
    }
    buffer += ']';
    flush_dump_buffer(buffer, out);
}

// A list of row strings when every value is a digit 0-9, else a list of rows of numbers.
template <class T>
nlohmann::json grid_to_json(const Grid<T>& grid)
{
    if (StreamedGrids* streamed = StreamedGrids::active()) {
        return streamed->defer([&grid](std::string& buffer, std::ostream& out) { write_grid_rows(grid, buffer, out); });
    }
    const bool digits = grid_is_digits(grid);
    nlohmann::json rows = nlohmann::json::array();
    for (int y = 0; y < grid.height(); ++y) {
        if (digits) {
            std::string row;
            row.reserve(static_cast<std::size_t>(grid.width()));
            for (int x = 0; x < grid.width(); ++x) {
                row += static_cast<char>('0' + static_cast<int>(grid.get(x, y)));
            }
            rows.push_back(std::move(row));
        } else {
            nlohmann::json row = nlohmann::json::array();
            for (int x = 0; x < grid.width(); ++x) {
                row.push_back(static_cast<double>(grid.get(x, y)));
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace vornisk

// The legacy saved game "save.sav".
#include "persist/legacy_save.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/collections.hpp"
#include "core/runtime.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "persist/saved_game.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
const char* const legacyFile = "save.sav";
constexpr std::size_t legacyLines = 11;

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next blank-separated word of `text`, consumed; empty at the end.
std::string_view next_word(std::string_view& text)
{
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && !is_blank(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(start, end - start);
    text.remove_prefix(end);
    return word;
}

std::optional<double> number_of(std::string_view word)
{
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A line that holds exactly one number.
std::optional<double> line_number(std::string_view line)
{
    const std::optional<double> value = number_of(next_word(line));
    return value && next_word(line).empty() ? value : std::nullopt;
}

std::optional<int> line_whole(std::string_view line, int low, int high)
{
    const std::optional<double> value = line_number(line);
    if (!value || *value != std::floor(*value) || *value < low || *value > high) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}
} // namespace

bool legacy_grid_from_line(std::string_view line, int width, int height, Grid<std::uint8_t>& grid)
{
    const std::optional<double> w = number_of(next_word(line));
    const std::optional<double> h = number_of(next_word(line));
    if (!w || !h || *w != width || *h != height) {
        return false;
    }
    Grid<std::uint8_t> read(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::optional<double> value = number_of(next_word(line));
            if (!value) {
                return false;
            }
            read.set(x, y, *value != 0 ? 1 : 0);
        }
    }
    if (!next_word(line).empty()) {
        return false;
    }
    grid = std::move(read);
    return true;
}

ReadResult scr_load_grid_old_text(std::string_view text, oGridControl& g, oCamera* camera)
{
    ReadResult result;
    if (text.size() > maxReadBytes) {
        result.ignore("the file (too large)");
        return result;
    }
    std::vector<std::string> lines = string_split(text, "\n", false);
    if (lines.size() < legacyLines) {
        result.ignore("the file (" + std::to_string(lines.size()) + " lines, not " + std::to_string(legacyLines) + ")");
        return result;
    }
    const std::optional<int> width = line_whole(lines[1], 1, maxBoardCells);
    const std::optional<int> height = line_whole(lines[2], 1, maxBoardCells);
    const std::optional<int> mines = line_whole(lines[3], 0, maxBoardCells);
    if (!width || !height || !mines || !board_size_fits(*width, *height)) {
        result.ignore("the file (no usable board size and mine total)");
        return result;
    }
    Grid<std::uint8_t> mineGrid;
    Grid<std::uint8_t> clearedGrid;
    Grid<std::uint8_t> flagGrid;
    if (!legacy_grid_from_line(lines[4], *width, *height, mineGrid) ||
        !legacy_grid_from_line(lines[5], *width, *height, clearedGrid) ||
        !legacy_grid_from_line(lines[6], *width, *height, flagGrid)) {
        result.ignore("the file (a grid line does not hold the board)");
        return result;
    }
    const std::optional<double> time = line_number(lines[7]);
    const std::optional<double> zoom = line_number(lines[8]);
    const std::optional<double> x = line_number(lines[9]);
    const std::optional<double> y = line_number(lines[10]);
    if (!time || *time < 0 || !zoom || !(*zoom > 0) || !x || !y) {
        result.ignore("the file (no usable time or camera)");
        return result;
    }

    result.read = true;
    g.gridWidth = *width;
    g.gridHeight = *height;
    g.gridMines = *mines;
    g.fieldWidth = g.gridWidth * 160.0 + 50;
    g.fieldHeight = g.gridHeight * 160.0 + 50;
    scr_grid_create_grids(g);
    g.mineGrid = std::move(mineGrid);
    g.clearedGrid = std::move(clearedGrid);
    g.flagGrid = std::move(flagGrid);
    g.gameplayTime = *time;
    if (camera != nullptr) {
        camera_set_zoom(*camera, *zoom);
        camera->x = *x;
        camera->y = *y;
    }
    scr_board_settle(g);
    scr_board_recount(g);
    return result;
}

ReadResult scr_load_grid_old(oGridControl& g)
{
    const std::optional<std::string> text = platform().files->read(legacyFile);
    ReadResult result;
    if (!text) {
        result.ignore("the file (could not be read)");
    } else {
        result = scr_load_grid_old_text(*text, g, runtime().find<oCamera>());
    }
    log_read_result(legacyFile, result);
    return result;
}

} // namespace vornisk

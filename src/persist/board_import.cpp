// The board import.
#include "persist/board_import.hpp"

#include <algorithm>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "minefield/grid_control.hpp"
#include "persist/reader.hpp"
#include "persist/saved_game.hpp"
#include "persist/stats_file.hpp"

namespace vornisk {

namespace {
bool is_continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Characters, not bytes: a UTF-8 sequence counts as one, so a typed accent is one cell.
std::size_t characters_in(std::string_view row)
{
    std::size_t n = 0;
    for (const char c : row) {
        n += is_continuation(c) ? 0 : 1;
    }
    return n;
}

// Calls f(x, character) for the characters of a row.
template <class F>
void for_each_character(std::string_view row, F&& f)
{
    int x = 0;
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t end = i + 1;
        while (end < row.size() && is_continuation(row[end])) {
            ++end;
        }
        if (!f(x, row.substr(i, end - i))) {
            return;
        }
        ++x;
        i = end;
    }
}
} // namespace

bool scr_external_import(oGridControl& g, std::string_view text)
{
    // Rows are counted before any is kept: the text may be a paste of any size.
    const std::size_t separators = static_cast<std::size_t>(std::count(text.begin(), text.end(), 'n'));
    const std::size_t height = text.empty() ? 0 : separators + (text.back() == 'n' ? 0 : 1);
    const std::string_view row0 = text.substr(0, text.find('n'));
    const std::size_t width = characters_in(row0);
    if (height == 0 || width == 0) {
        log_player("Import ignored: no board in the text");
        return false;
    }
    if (width > static_cast<std::size_t>(maxBoardCells) || height > static_cast<std::size_t>(maxBoardCells) ||
        !board_size_fits(static_cast<long long>(width), static_cast<long long>(height))) {
        log_player("Import ignored: ", static_cast<double>(width), " x ", static_cast<double>(height), " cells is too large");
        return false;
    }

    global.gridWidth = static_cast<int>(width);
    global.gridHeight = static_cast<int>(height);
    scr_grid_update_size(g);
    scr_reset_grid(g);
    // Covers still easing and chord previews held belong to the old board: on the new one
    // they would uncover covered cells or lie outside it.
    g.removeEaseList.clear();
    g.previewUpdateList.clear();
    g.firstPress = 0;
    g.importedBoard = 1;
    std::string_view rest = text;
    for (int y = 0; y < g.gridHeight; ++y) {
        const std::size_t at = rest.find('n');
        const std::string_view row = rest.substr(0, at);
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
        for_each_character(row, [&](int x, std::string_view c) {
            if (x >= g.gridWidth) {
                return false;
            }
            if (c == "F") {
                g.mineGrid.set(x, y, 1);
                g.flagGrid.set(x, y, 1);
            } else if (c == " ") {
                g.clearedGrid.set(x, y, 1);
            } else if (c == "M") {
                g.mineGrid.set(x, y, 1);
            }
            return true;
        });
    }
    scr_board_settle(g);
    scr_calculate_grid_near(g);
    scr_board_recount(g);
    // The board's own mine total is what the text holds. Kept at the configured count, a
    // retry on a small imported board would try to place more mines than it has cells and
    // count a win before the first cell opens.
    g.gridMines = static_cast<int>(std::count_if(g.mineGrid.values().begin(), g.mineGrid.values().end(),
                                                 [](std::uint8_t v) { return v != 0; }));
    return true;
}

bool scr_game_import(oGridControl& g, std::string_view text)
{
    // Only before the first press or during a game in progress: an import while a game ends
    // would zero won and lost under a locked board, or start an autosaved game behind the card.
    if (const char* why = scr_game_import_refusal(g)) {
        log_player("Import ignored: ", why);
        return false;
    }
    // A game in progress that the imported board replaces was given up.
    const auto replaced = stats_abandoned_game(g);
    if (!scr_external_import(g, text)) {
        return false;
    }
    scr_stats_count(replaced);
    return true;
}

} // namespace vornisk

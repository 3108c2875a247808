// The saved game "game.json".
#include "persist/saved_game.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "persist/base64.hpp"
#include "persist/file_care.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
using nlohmann::json;

const char* const savedGameFile = "game.json";
// A saved game without its play time resumes a day into the game, so it can make no record.
constexpr double missingTime = 86400;

// The saved game of the largest board is its three packed grids in Base64 and a few numbers;
// room beyond that for a hand-edited file's blanks.
constexpr std::size_t packedTextOfLargestBoard = (static_cast<std::size_t>(maxBoardCells) / 8 + 2) / 3 * 4;
constexpr JsonLimits savedGameLimits{3 * packedTextOfLargestBoard + (64u << 10), 10'000, 32};

// A board taken apart from the file and checked whole before anything of it is applied.
struct SavedBoard {
    int width = 0;
    int height = 0;
    int mines = 0;
    bool imported = false;
    bool noGuess = false;
    bool hintUsed = false;
    // Nothing in a file of a version that did not count them.
    std::optional<int> presses;
    std::optional<std::vector<std::uint8_t>> cleared;
    std::optional<std::vector<std::uint8_t>> flags;
    std::vector<std::uint8_t> mineBits;
};

struct SavedCamera {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> zoom;
};

// A packed grid under key: nothing when missing; false when present and not a packed grid
// of the board's size.
bool read_packed(const json& grid, const char* key, std::size_t bytes, std::optional<std::vector<std::uint8_t>>& out,
                 ReadResult& result)
{
    const auto found = grid.find(key);
    if (found == grid.end()) {
        return true;
    }
    if (!found->is_string()) {
        result.ignore(std::string("the file (grid ") + key + " is no text)");
        return false;
    }
    const std::string& text = found->get_ref<const std::string&>();
    if (std::string_view(key) == "cleared") {
        // The head and the length tell one saved game from another; a large board's whole
        // text would be megabytes of log.
        constexpr std::size_t shownCharacters = 64;
        log("VALUE WE DECODE: ", std::string_view(text).substr(0, shownCharacters),
            text.size() > shownCharacters ? "..." : "", " (", static_cast<double>(text.size()), " characters)");
    }
    out = base64_decode(text);
    if (!out) {
        result.ignore(std::string("the file (grid ") + key + " is no Base64)");
        return false;
    }
    if (out->size() != bytes) {
        result.ignore(std::string("the file (grid ") + key + " has " + std::to_string(out->size()) + " bytes, not " +
                      std::to_string(bytes) + ")");
        out.reset();
        return false;
    }
    return true;
}

// A size field of the grid object: the current value when missing; false when unusable.
bool read_size(const json& grid, const char* key, long long low, long long high, int& value, ReadResult& result)
{
    const auto found = grid.find(key);
    if (found == grid.end()) {
        return true;
    }
    const auto v = json_whole(*found, low, high);
    if (!v) {
        result.ignore(std::string("the file (grid ") + key + " unusable)");
        return false;
    }
    value = static_cast<int>(*v);
    return true;
}

// Whether a cell is neither a mine nor uncovered (a missing cleared grid uncovers none).
bool has_covered_safe_cell(const std::vector<std::uint8_t>& mines, const std::optional<std::vector<std::uint8_t>>& cleared,
                           int width, int height)
{
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < mines.size(); ++i) {
        auto covered = static_cast<std::uint8_t>(~(mines[i] | (cleared ? (*cleared)[i] : 0)));
        // The last byte's low bits lie past the board.
        if (i + 1 == mines.size() && cells % 8 != 0) {
            covered &= static_cast<std::uint8_t>(0xFF00u >> (cells % 8));
        }
        if (covered != 0) {
            return true;
        }
    }
    return false;
}

// A flag of the grid object that only a newer file carries: `absent` when missing. A value that
// is no flag is noted and taken as `unusable`, the reading that makes no record.
bool read_grid_flag(const json& grid, const char* key, bool absent, bool unusable, ReadResult& result)
{
    const auto found = grid.find(key);
    if (found == grid.end()) {
        return absent;
    }
    if (found->is_boolean()) {
        return found->get<bool>();
    }
    if (const auto v = json_whole(*found, 0, 1)) {
        return *v == 1;
    }
    result.ignore(std::string("grid ") + key);
    return unusable;
}

std::optional<SavedBoard> read_board(const json& file, const oGridControl& g, ReadResult& result)
{
    // Without the board there is no game to resume; a board of covered cells without mines
    // could only be won.
    const auto found = file.find("grid");
    if (found == file.end() || !found->is_object()) {
        result.ignore("the file (no grid)");
        return std::nullopt;
    }
    const json& grid = *found;
    SavedBoard board;
    board.width = g.gridWidth;
    board.height = g.gridHeight;
    board.mines = g.gridMines;
    if (!read_size(grid, "width", 1, maxBoardCells, board.width, result) ||
        !read_size(grid, "height", 1, maxBoardCells, board.height, result) ||
        !read_size(grid, "mines_total", 0, maxBoardCells, board.mines, result)) {
        return std::nullopt;
    }
    if (!board_size_fits(board.width, board.height)) {
        result.ignore("the file (board of " + std::to_string(board.width) + " x " + std::to_string(board.height) +
                      " cells is too large)");
        return std::nullopt;
    }
    const std::size_t bytes = packed_grid_bytes(board.width, board.height);
    std::optional<std::vector<std::uint8_t>> mines;
    if (!read_packed(grid, "cleared", bytes, board.cleared, result) ||
        !read_packed(grid, "flags", bytes, board.flags, result) || !read_packed(grid, "mines", bytes, mines, result)) {
        return std::nullopt;
    }
    if (!mines) {
        result.ignore("the file (no mines)");
        return std::nullopt;
    }
    board.mineBits = std::move(*mines);
    // A game in progress always has a cell left to uncover (the game never saves one without):
    // resumed, a board without one would count a win that no press made.
    if (!has_covered_safe_cell(board.mineBits, board.cleared, board.width, board.height)) {
        result.ignore("the file (nothing left to uncover)");
        return std::nullopt;
    }
    // "imported": the board came from an import and its win makes no record; "hint_used": a
    // hint showed a safe cell, the same; "no_guess": the board was made to be cleared by logic
    // alone, and its records are its own. Files of ordinary boards played from their first
    // press carry none of them. A value that is no flag counts against a record: imported, a
    // hint used, and no no-guess board (whose records a doubtful board must not enter).
    board.imported = read_grid_flag(grid, "imported", false, true, result);
    board.hintUsed = read_grid_flag(grid, "hint_used", false, true, result);
    board.noGuess = read_grid_flag(grid, "no_guess", false, false, result);
    if (const auto counted = grid.find("presses"); counted != grid.end()) {
        if (const auto v = json_whole(*counted, 0, INT_MAX)) {
            board.presses = static_cast<int>(*v);
        } else {
            result.ignore("grid presses");
        }
    }
    return board;
}

std::optional<SavedCamera> read_camera(const json& file, ReadResult& result)
{
    const auto found = file.find("camera");
    if (found == file.end()) {
        return std::nullopt;
    }
    if (!found->is_object()) {
        result.ignore("camera");
        return std::nullopt;
    }
    SavedCamera camera;
    const auto number = [&](const char* key, std::optional<double>& out) {
        if (const auto value = found->find(key); value != found->end()) {
            out = json_number(*value);
            if (!out) {
                result.ignore(std::string("camera ") + key);
            }
        }
    };
    number("x", camera.x);
    number("y", camera.y);
    number("zoom", camera.zoom);
    if (camera.zoom && !(*camera.zoom > 0)) {
        result.ignore("camera zoom");
        camera.zoom.reset();
    }
    return camera;
}

double read_time(const json& file, ReadResult& result)
{
    const auto found = file.find("time");
    if (found == file.end()) {
        return missingTime;
    }
    const auto time = json_number(*found);
    if (!time || *time < 0) {
        result.ignore("time");
        return missingTime;
    }
    return *time;
}

template <class T>
int count_set(const Grid<T>& grid)
{
    return static_cast<int>(std::count_if(grid.values().begin(), grid.values().end(), [](T v) { return v != 0; }));
}

template <class To, class From>
void copy_grid(Grid<To>& to, const Grid<From>& from)
{
    to.resize(from.width(), from.height());
    std::transform(from.values().begin(), from.values().end(), to.values().begin(),
                   [](From v) { return static_cast<To>(v); });
}
} // namespace

std::size_t packed_grid_bytes(int width, int height)
{
    const std::size_t cells = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    return (cells + 7) / 8;
}

namespace {
std::uint64_t load8(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// 1 in each byte that is not 0, else 0.
std::uint64_t nonzero8(std::uint64_t v)
{
    constexpr std::uint64_t lowBits = 0x0101010101010101ULL;
    constexpr std::uint64_t sevenBits = 0x7F7F7F7F7F7F7F7FULL;
    return ((((v & sevenBits) + sevenBits) | v) >> 7) & lowBits;
}

// ORs the eight bits of `b` into the packed bits from bit n on, the first in the highest. No
// branch on the bits themselves: on a board of random mines it would guess wrong half the time.
void put_bits(std::uint8_t* out, std::size_t bytes, std::size_t n, std::uint8_t b)
{
    const std::size_t at = n / 8;
    const unsigned shift = n % 8;
    out[at] |= static_cast<std::uint8_t>(b >> shift);
    // Bits past the board are 0: the byte after the last is never needed.
    if (shift != 0 && at + 1 < bytes) {
        out[at + 1] |= static_cast<std::uint8_t>(b << (8 - shift));
    }
}

// The packed bits of a whole grid, read row by row: eight rows make one byte per column.
// Each row is read straight through, so the whole grid is read in order, as the memory's
// prefetching expects; column-major bit order read column by column, or eight rows side by
// side, would wait on the memory for most of a large board's save.
void pack_rows(std::uint8_t* out, const std::uint8_t* cells, int width, int height)
{
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const std::size_t bytes = packed_grid_bytes(width, height);
    // With whole bytes to a column, each column's byte of eight rows is a byte of its own.
    const bool wholeBytes = h % 8 == 0;
    // Byte c of word j is column 8j + c; row k's cell lands in its bit 7 - k.
    const std::size_t words = std::endian::native == std::endian::little ? w / 8 : 0;
    std::vector<std::uint64_t> band(words);
    for (std::size_t y0 = 0; y0 < h; y0 += 8) {
        const std::size_t rows = std::min<std::size_t>(8, h - y0);
        std::fill(band.begin(), band.end(), std::uint64_t{0});
        for (std::size_t k = 0; k < rows; ++k) {
            const std::uint8_t* row = cells + (y0 + k) * w;
            for (std::size_t j = 0; j < words; ++j) {
                band[j] |= nonzero8(load8(row + 8 * j)) << (7 - k);
            }
        }
        for (std::size_t j = 0; j < words; ++j) {
            for (std::size_t c = 0; c < 8; ++c) {
                const auto b = static_cast<std::uint8_t>(band[j] >> (8 * c));
                const std::size_t n = (8 * j + c) * h + y0;
                if (wholeBytes) {
                    out[n / 8] = b;
                } else {
                    put_bits(out, bytes, n, b);
                }
            }
        }
        for (std::size_t x = 8 * words; x < w; ++x) {
            unsigned b = 0;
            for (std::size_t k = 0; k < rows; ++k) {
                b |= (cells[(y0 + k) * w + x] != 0 ? 1u : 0u) << (7 - k);
            }
            put_bits(out, bytes, x * h + y0, static_cast<std::uint8_t>(b));
        }
    }
}
} // namespace

void buffer_write_bool_grid(std::vector<std::uint8_t>& buffer, const Grid<std::uint8_t>& grid, int width, int height)
{
    const std::size_t start = buffer.size();
    buffer.resize(start + packed_grid_bytes(width, height), 0);
    if (grid.width() == width && grid.height() == height) {
        pack_rows(buffer.data() + start, grid.values().data(), width, height);
        return;
    }
    std::size_t n = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y, ++n) {
            if (grid.inside(x, y) && grid.get(x, y) != 0) {
                buffer[start + n / 8] |= static_cast<std::uint8_t>(0x80u >> (n % 8));
            }
        }
    }
}

bool buffer_read_bool_grid(std::span<const std::uint8_t> bytes, Grid<std::uint8_t>& grid, int width, int height)
{
    if (bytes.size() < packed_grid_bytes(width, height)) {
        return false;
    }
    grid.resize(width, height);
    std::size_t n = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y, ++n) {
            grid.set(x, y, static_cast<std::uint8_t>((bytes[n / 8] >> (7 - n % 8)) & 1u));
        }
    }
    return true;
}

double camera_zoom(const oCamera& camera)
{
    return global.internalWidth > 0 ? camera.width / global.internalWidth : 1;
}

void camera_set_zoom(oCamera& camera, double zoom)
{
    camera.width = std::max(zoom * global.internalWidth, 1.0);
    camera.height = global.displayRatio > 0 ? camera.width / global.displayRatio : camera.width;
}

void scr_board_settle(oGridControl& g)
{
    copy_grid(g.flagEaseGrid, g.flagGrid);
    copy_grid(g.aboutToClearGrid, g.clearedGrid);
    copy_grid(g.removeEaseGrid, g.clearedGrid);
}

void scr_board_recount(oGridControl& g)
{
    g.minesLeft = count_set(g.mineGrid) - count_set(g.flagGrid);
    // Counted as what the field means, covered cells without a mine: a damaged file with an
    // uncovered mine must not make a win out of a covered safe cell.
    int covered = 0;
    const auto& mines = g.mineGrid.values();
    const auto& cleared = g.clearedGrid.values();
    for (std::size_t i = 0; i < mines.size(); ++i) {
        covered += mines[i] == 0 && cleared[i] == 0 ? 1 : 0;
    }
    g.leftToClear = covered;
}

SavedGameSnapshot scr_save_grid_snapshot(const oGridControl& g, const oCamera* camera)
{
    SavedGameSnapshot s;
    s.saveVersion = global.saveVersion;
    s.time = g.gameplayTime;
    if (camera != nullptr) {
        s.camera = SavedGameSnapshot::View{camera->x, camera->y,
                                           global.internalWidth > 0 ? std::optional(camera_zoom(*camera)) : std::nullopt};
    }
    s.width = g.gridWidth;
    s.height = g.gridHeight;
    s.mines = g.gridMines;
    s.imported = g.importedBoard != 0;
    s.noGuess = g.noGuessBoard != 0;
    s.hintUsed = g.hintUsed != 0;
    s.presses = g.pressesUnknown ? std::nullopt : std::optional(g.presses);
    buffer_write_bool_grid(s.cleared, g.clearedGrid, g.gridWidth, g.gridHeight);
    buffer_write_bool_grid(s.flags, g.flagGrid, g.gridWidth, g.gridHeight);
    buffer_write_bool_grid(s.mineBits, g.mineGrid, g.gridWidth, g.gridHeight);
    return s;
}

std::string saved_game_text(const SavedGameSnapshot& s)
{
    json file = json::object();
    file["save_version"] = s.saveVersion;
    file["time"] = s.time;
    if (s.camera) {
        json view = {{"x", s.camera->x}, {"y", s.camera->y}};
        if (s.camera->zoom) {
            view["zoom"] = *s.camera->zoom;
        }
        file["camera"] = std::move(view);
    }
    // The grid is written in by hand: Base64 needs no escaping, and running megabytes of it
    // through the JSON writer's escaping would cost more than everything else of a save.
    std::string text = "{\"grid\":{";
    text.reserve((s.cleared.size() + s.flags.size() + s.mineBits.size() + 6) / 3 * 4 + 320);
    const auto put = [&](const char* key, const std::vector<std::uint8_t>& packed) {
        text += '"';
        text += key;
        text += "\":\"";
        base64_append(text, packed);
        text += "\",";
    };
    put("cleared", s.cleared);
    put("flags", s.flags);
    put("mines", s.mineBits);
    if (s.imported) {
        text += "\"imported\":true,";
    }
    if (s.noGuess) {
        text += "\"no_guess\":true,";
    }
    if (s.hintUsed) {
        text += "\"hint_used\":true,";
    }
    if (s.presses) {
        text += "\"presses\":" + std::to_string(*s.presses) + ",";
    }
    text += "\"width\":" + std::to_string(s.width) + ",\"height\":" + std::to_string(s.height) +
            ",\"mines_total\":" + std::to_string(s.mines) + "},";
    // The rest of the object after its opening brace.
    text += std::string_view(json_text(file)).substr(1);
    return text;
}

std::string scr_save_grid_text(const oGridControl& g, const oCamera* camera)
{
    return saved_game_text(scr_save_grid_snapshot(g, camera));
}

bool scr_save_grid(const oGridControl& g, SaveWrite when)
{
    // A game whose last safe cell was just uncovered is won in this step: saved, it would
    // be refused at the next start as a board with nothing left to uncover.
    if (!game_in_progress(g) || g.leftToClear <= 0) {
        return false;
    }
    if (when == SaveWrite::now) {
        return scr_write_grid(g);
    }
    if (!care_may_replace(savedGameFile)) {
        return false;
    }
    // The frame packs the board as it stands; encoding, writing and syncing are the writer's.
    auto text = [snapshot = scr_save_grid_snapshot(g, runtime().find<oCamera>())] { return saved_game_text(snapshot); };
    if (!platform().files->replace_in_background(savedGameFile, std::move(text))) {
        return false;
    }
    global.saveExists = 1;
    return true;
}

bool scr_write_grid(const oGridControl& g)
{
    // A file the start-up could not open is the player's and stays as it is (said at start-up).
    if (!care_may_replace(savedGameFile)) {
        return false;
    }
    if (!platform().files->replace(savedGameFile, scr_save_grid_text(g, runtime().find<oCamera>()))) {
        return false;
    }
    global.saveExists = 1;
    return true;
}

ReadResult scr_load_grid_text(std::string_view text, oGridControl& g, oCamera* camera)
{
    ReadResult result;
    const std::optional<json> file = parse_json_object(text, savedGameLimits, result);
    if (!file) {
        return result;
    }
    if (!file->contains("save_version")) {
        result.ignore("the file (no save_version)");
        return result;
    }
    const double time = read_time(*file, result);
    std::optional<SavedBoard> board = read_board(*file, g, result);
    if (!board) {
        return result;
    }
    const std::optional<SavedCamera> view = read_camera(*file, result);

    result.read = true;
    g.gridWidth = board->width;
    g.gridHeight = board->height;
    g.gridMines = board->mines;
    g.fieldWidth = g.gridWidth * 160.0 + 50;
    g.fieldHeight = g.gridHeight * 160.0 + 50;
    scr_grid_create_grids(g);
    if (board->cleared) {
        buffer_read_bool_grid(*board->cleared, g.clearedGrid, g.gridWidth, g.gridHeight);
    }
    if (board->flags) {
        buffer_read_bool_grid(*board->flags, g.flagGrid, g.gridWidth, g.gridHeight);
    }
    buffer_read_bool_grid(board->mineBits, g.mineGrid, g.gridWidth, g.gridHeight);
    g.gameplayTime = time;
    g.importedBoard = board->imported ? 1 : 0;
    g.noGuessBoard = board->noGuess ? 1 : 0;
    g.hintUsed = board->hintUsed ? 1 : 0;
    g.presses = board->presses.value_or(0);
    g.pressesUnknown = board->presses ? 0 : 1;

    if (view && camera != nullptr) {
        camera->x = view->x.value_or(camera->x);
        camera->y = view->y.value_or(camera->y);
        camera_set_zoom(*camera, view->zoom.value_or(camera_zoom(*camera)));
    }
    scr_board_settle(g);
    scr_board_recount(g);
    return result;
}

ReadResult scr_load_grid(oGridControl& g)
{
    ReadResult result;
    const FileRead file = care_load(savedGameFile, savedGameLimits.maxBytes, result);
    if (file.ok()) {
        result = scr_load_grid_text(file.content, g, runtime().find<oCamera>());
    } else if (file.status == ReadStatus::missing) {
        result.ignore("the file (gone since start-up)");
    }
    if (!result.read && file.status != ReadStatus::missing) {
        care_keep(savedGameFile, file.status, result);
    }
    log_read_result(savedGameFile, result);
    return result;
}

} // namespace vornisk

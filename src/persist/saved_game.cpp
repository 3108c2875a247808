// The saved game "game.json".
#include "persist/saved_game.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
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

void scr_save_grid_snapshot(const oGridControl& g, const oCamera* camera, SavedGameSnapshot& s)
{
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
    cell_bands_of(g.clearedGrid, g.gridWidth, g.gridHeight, s.cleared);
    cell_bands_of(g.flagGrid, g.gridWidth, g.gridHeight, s.flags);
    cell_bands_of(g.mineGrid, g.gridWidth, g.gridHeight, s.mineBits);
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
    const std::size_t bytes = packed_grid_bytes(s.width, s.height);
    text.reserve((3 * bytes + 6) / 3 * 4 + 320);
    // One buffer serves the three grids in turn.
    std::vector<std::uint8_t> packed;
    packed.reserve(bytes);
    const auto put = [&](const char* key, const CellBands& rows) {
        packed.clear();
        append_packed(packed, rows);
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
    SavedGameSnapshot snapshot;
    scr_save_grid_snapshot(g, camera, snapshot);
    return saved_game_text(snapshot);
}

namespace {
// Snapshots come back here once the writer has written them, so that the next save fills
// buffers already in memory: allocating and faulting in a large board's bits anew would cost
// its frame more than taking them. Two are kept: the one a save fills while the writer may
// still be writing the other.
struct SpareSnapshots {
    std::mutex mutex;
    std::vector<std::unique_ptr<SavedGameSnapshot>> spare;
};

// A snapshot to fill, handed back to the spares when its last holder lets it go (on whichever
// thread that is).
std::shared_ptr<SavedGameSnapshot> reusable_snapshot()
{
    static const auto spares = std::make_shared<SpareSnapshots>();
    std::unique_ptr<SavedGameSnapshot> snapshot;
    {
        const std::lock_guard<std::mutex> hold(spares->mutex);
        if (!spares->spare.empty()) {
            snapshot = std::move(spares->spare.back());
            spares->spare.pop_back();
        }
    }
    if (!snapshot) {
        snapshot = std::make_unique<SavedGameSnapshot>();
    }
    // The deleter holds the spares too: a snapshot may be let go after this file's statics.
    return {snapshot.release(), [spares = spares](SavedGameSnapshot* written) {
                std::unique_ptr<SavedGameSnapshot> back(written);
                const std::lock_guard<std::mutex> hold(spares->mutex);
                if (spares->spare.size() < 2) {
                    spares->spare.push_back(std::move(back));
                }
            }};
}
} // namespace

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
    std::shared_ptr<SavedGameSnapshot> snapshot = reusable_snapshot();
    scr_save_grid_snapshot(g, runtime().find<oCamera>(), *snapshot);
    auto text = [snapshot = std::shared_ptr<const SavedGameSnapshot>(std::move(snapshot))] {
        return saved_game_text(*snapshot);
    };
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

// The legacy saved game "save.sav", read piece by piece.
#include "persist/legacy_save.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/number_text.hpp"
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

} // namespace

namespace {
// The file taken in piece by piece: words are checked as they come and grid values go
// straight into their grids, so reading costs the three grids and little more. Reading stops
// after the eleventh line, or at the first word that does not fit.
class LegacyReader {
public:
    // Feeds the next piece of the file; false once it needs no more.
    bool feed(std::string_view piece)
    {
        for (const char c : piece) {
            if (!take(c)) {
                return false;
            }
        }
        return true;
    }

    // The end of the file: a last line without its line end counts.
    void finish()
    {
        if (!done_ && problem_.empty() && (lineBytes_ > 0 || !word_.empty())) {
            end_line();
        }
        if (!done_ && problem_.empty()) {
            problem_ = std::to_string(line_) + " lines, not " + std::to_string(legacyLines);
        }
    }

    bool complete() const { return done_ && problem_.empty(); }
    const std::string& problem() const { return problem_; }

    int width = 0;
    int height = 0;
    int mines = 0;
    Grid<std::uint8_t> grids[3];  // mines, uncovered, flags
    double time = 0;
    double zoom = 0;
    double x = 0;
    double y = 0;

private:
    // Lines 5 to 7 hold the grids; all others one number.
    static bool is_grid_line(std::size_t line) { return line >= 4 && line <= 6; }

    bool fail(std::string what)
    {
        problem_ = std::move(what);
        return false;
    }

    bool take(char c)
    {
        if (c == '\n') {
            return end_word() && end_line();
        }
        // Blanks between words cost nothing to write, but no line is read without end.
        if (++lineBytes_ > line_budget()) {
            return fail("line " + std::to_string(line_ + 1) + " is too long");
        }
        if (is_blank(c)) {
            return end_word();
        }
        if (word_.size() >= maxWordBytes) {
            return fail("a value on line " + std::to_string(line_ + 1) + " is too long");
        }
        word_ += c;
        return true;
    }

    std::size_t line_budget() const
    {
        if (!is_grid_line(line_)) {
            return 64;
        }
        return (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 2) * (maxWordBytes + 1);
    }

    bool end_word()
    {
        if (word_.empty()) {
            return true;
        }
        if (line_ == 0) {
            // The format version is not used, whatever it holds.
            word_.clear();
            return true;
        }
        const std::optional<double> value = finite_number(word_);
        word_.clear();
        if (!value) {
            return fail("line " + std::to_string(line_ + 1) + " holds something other than numbers");
        }
        ++words_;
        if (!is_grid_line(line_)) {
            number_ = *value;
            return words_ == 1 || fail("line " + std::to_string(line_ + 1) + " holds more than one number");
        }
        if (words_ == 1 || words_ == 2) {
            return *value == (words_ == 1 ? width : height) ||
                   fail("grid line " + std::to_string(line_ + 1) + " is not of the board's size");
        }
        const std::size_t cell = words_ - 3;
        const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (cell >= cells) {
            return fail("grid line " + std::to_string(line_ + 1) + " holds more values than the board");
        }
        // Row by row: y outer, x inner.
        grids[line_ - 4].set(static_cast<int>(cell % static_cast<std::size_t>(width)),
                             static_cast<int>(cell / static_cast<std::size_t>(width)), *value != 0 ? 1 : 0);
        return true;
    }

    bool end_line()
    {
        if (!end_word()) {
            return false;
        }
        const std::size_t line = line_;
        const std::size_t words = words_;
        ++line_;
        words_ = 0;
        lineBytes_ = 0;
        if (is_grid_line(line)) {
            const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
            if (words != cells + 2) {
                return fail("grid line " + std::to_string(line + 1) + " does not hold the board");
            }
            return true;
        }
        if (line == 0) {
            return true;
        }
        if (words != 1) {
            return fail("line " + std::to_string(line + 1) + " holds no number");
        }
        const double v = number_;
        const auto whole = [&](int low, int high, int& out) {
            if (v != std::floor(v) || v < low || v > high) {
                return false;
            }
            out = static_cast<int>(v);
            return true;
        };
        switch (line) {
        case 1: return whole(1, maxBoardCells, width) || fail("no usable board width");
        case 2:
            if (!whole(1, maxBoardCells, height) || !board_size_fits(width, height)) {
                return fail("no usable board size");
            }
            return true;
        case 3:
            if (!whole(0, maxBoardCells, mines)) {
                return fail("no usable mine total");
            }
            for (Grid<std::uint8_t>& grid : grids) {
                grid.resize(width, height);
            }
            return true;
        case 7: time = v; return v >= 0 || fail("no usable play time");
        case 8: zoom = v; return v > 0 || fail("no usable zoom");
        case 9: x = v; return true;
        default:
            y = v;
            done_ = true;
            return false;
        }
    }

    static constexpr std::size_t maxWordBytes = 32;
    std::string word_;
    std::size_t line_ = 0;
    std::size_t words_ = 0;
    std::size_t lineBytes_ = 0;
    double number_ = 0;
    bool done_ = false;
    std::string problem_;
};

// The largest legacy file of the largest board; reading stops at its eleventh line anyway.
constexpr std::size_t legacyMaxBytes = std::size_t{3} * (static_cast<std::size_t>(maxBoardCells) + 2) * 33 + 8 * 64;

ReadResult take_legacy(LegacyReader& reader, oGridControl& g, oCamera* camera)
{
    ReadResult result;
    if (!reader.complete()) {
        result.ignore("the file (" + reader.problem() + ")");
        return result;
    }
    // As for game.json: a game without a cell left to uncover would resume as a win no press made.
    const auto& mines = reader.grids[0].values();
    const auto& cleared = reader.grids[1].values();
    bool covered = false;
    for (std::size_t i = 0; i < mines.size() && !covered; ++i) {
        covered = mines[i] == 0 && cleared[i] == 0;
    }
    if (!covered) {
        result.ignore("the file (nothing left to uncover)");
        return result;
    }
    result.read = true;
    g.gridWidth = reader.width;
    g.gridHeight = reader.height;
    g.gridMines = reader.mines;
    g.fieldWidth = g.gridWidth * 160.0 + 50;
    g.fieldHeight = g.gridHeight * 160.0 + 50;
    scr_grid_create_grids(g);
    g.mineGrid = std::move(reader.grids[0]);
    g.clearedGrid = std::move(reader.grids[1]);
    g.flagGrid = std::move(reader.grids[2]);
    g.gameplayTime = reader.time;
    if (camera != nullptr) {
        camera_set_zoom(*camera, reader.zoom);
        camera->x = reader.x;
        camera->y = reader.y;
    }
    scr_board_settle(g);
    scr_board_recount(g);
    return result;
}
} // namespace

ReadResult scr_load_grid_old_text(std::string_view text, oGridControl& g, oCamera* camera)
{
    LegacyReader reader;
    if (reader.feed(text)) {
        reader.finish();
    }
    return take_legacy(reader, g, camera);
}

ReadResult scr_load_grid_old(oGridControl& g)
{
    LegacyReader reader;
    bool more = true;
    const FileRead file = platform().files->load_chunks(legacyFile, legacyMaxBytes, [&](std::string_view piece) {
        more = reader.feed(piece);
        return more;
    });
    ReadResult result;
    if (file.status == ReadStatus::ok) {
        if (more) {
            reader.finish();
        }
        result = take_legacy(reader, g, runtime().find<oCamera>());
    } else {
        result.ignore("the file (" + (file.reason.empty() ? std::string("gone since start-up") : file.reason) + ")");
    }
    log_read_result(legacyFile, result);
    return result;
}

} // namespace vornisk

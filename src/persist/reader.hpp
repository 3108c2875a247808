// Shared pieces of the file readers: what a reader ignored, the size limits, JSON values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vornisk {

// The largest board any reader or the import builds: 4096 x 4096 cells, room for the huge
// imported boards players make. Anything larger in a file is taken as damage, not as a board
// to allocate.
inline constexpr int maxBoardCells = 4096 * 4096;

// How much of a JSON file a reader takes in. A file beyond these is refused before any of it
// is built in memory, so that no file costs more than a few tens of MB to read.
struct JsonLimits {
    std::size_t maxBytes;
    std::size_t maxValues;  // every number, string, object and array counts one
    std::size_t maxDepth;
};

// Both sides at least one cell and the board within maxBoardCells.
bool board_size_fits(long long width, long long height);

// What a reader made of a file: whether it took a value from it, and what it ignored.
struct ReadResult {
    bool read = false;
    std::vector<std::string> ignored;
    // Values taken in a changed form ("grid_size width 500 as 200").
    std::vector<std::string> changed;
    // The file holds something the game did not take and would lose by writing it anew.
    bool keepFile = false;
    // What became of the file itself when it was kept ("moved to save.json.bad").
    std::string kept;
    void ignore(std::string what) { ignored.push_back(std::move(what)); }
    void change(std::string what) { changed.push_back(std::move(what)); }
};

// One log line naming the file, all it ignored or changed and what became of the file;
// none when there is nothing to say.
void log_read_result(std::string_view file, const ReadResult& result);

// The file's text parsed as a JSON object within `limits`; nothing (and a note in `result`)
// otherwise. A key repeated in an object keeps only its last value; the earlier ones are noted
// as ignored.
std::optional<nlohmann::json> parse_json_object(std::string_view text, const JsonLimits& limits, ReadResult& result);

// A JSON number as a real; nothing for any other type.
std::optional<double> json_number(const nlohmann::json& value);
// A JSON number that is whole (7 or 7.0) and within [low, high]; bounds within 2^53.
std::optional<long long> json_whole(const nlohmann::json& value, long long low, long long high);

// The text of a JSON value for files: never throws, invalid UTF-8 replaced.
std::string json_text(const nlohmann::json& value);

} // namespace vornisk

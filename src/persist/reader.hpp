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
// imported boards players make (about 35 bytes a cell, so some 550 MB at the very most).
// Anything larger in a file is taken as damage, not as a board to allocate.
inline constexpr int maxBoardCells = 4096 * 4096;
// Files larger than this are not parsed: the saved game of the largest board packs its
// three grids into about 8.4 MB of text, and the parsed form takes many times the text.
inline constexpr std::size_t maxReadBytes = 32u * 1024u * 1024u;

// Both sides at least one cell and the board within maxBoardCells.
bool board_size_fits(long long width, long long height);

// What a reader made of a file: whether it took a value from it, and what it ignored.
struct ReadResult {
    bool read = false;
    std::vector<std::string> ignored;
    void ignore(std::string what) { ignored.push_back(std::move(what)); }
};

// One log line naming the file and all it ignored; none when nothing was ignored.
void log_read_result(std::string_view file, const ReadResult& result);

// The file's text parsed as a JSON object; nothing (and a note in `result`) otherwise.
std::optional<nlohmann::json> parse_json_object(std::string_view text, ReadResult& result);

// A JSON number as a real; nothing for any other type.
std::optional<double> json_number(const nlohmann::json& value);
// A JSON number that is whole (7 or 7.0) and within [low, high]; bounds within 2^53.
std::optional<long long> json_whole(const nlohmann::json& value, long long low, long long high);

// The text of a JSON value for files: never throws, invalid UTF-8 replaced.
std::string json_text(const nlohmann::json& value);

} // namespace vornisk

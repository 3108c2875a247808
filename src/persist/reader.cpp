// Shared pieces of the file readers.
#include "persist/reader.hpp"

#include <cmath>
#include <cstdint>

#include "core/log.hpp"

namespace vornisk {

bool board_size_fits(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= maxBoardCells && height <= maxBoardCells &&
           width * height <= maxBoardCells;
}

void log_read_result(std::string_view file, const ReadResult& result)
{
    if (result.ignored.empty()) {
        return;
    }
    std::string line = std::string(file) + (result.read ? ": ignored " : ": not read: ");
    for (std::size_t i = 0; i < result.ignored.size(); ++i) {
        line += (i > 0 ? ", " : "") + result.ignored[i];
    }
    log(line);
}

std::optional<nlohmann::json> parse_json_object(std::string_view text, ReadResult& result)
{
    if (text.size() > maxReadBytes) {
        result.ignore("the file (too large)");
        return std::nullopt;
    }
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        result.ignore("the file (not JSON)");
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        result.ignore("the file (not a JSON object)");
        return std::nullopt;
    }
    return parsed;
}

std::optional<double> json_number(const nlohmann::json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double v = value.get<double>();
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<long long> json_whole(const nlohmann::json& value, long long low, long long high)
{
    // Integers are compared as integers: a large one would lose digits as a real.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        if (value.is_number_unsigned() && (high < 0 || value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))) {
            return std::nullopt;
        }
        const long long v = value.is_number_unsigned() ? static_cast<long long>(value.get<std::uint64_t>())
                                                       : static_cast<long long>(value.get<std::int64_t>());
        if (v < low || v > high) {
            return std::nullopt;
        }
        return v;
    }
    const std::optional<double> v = json_number(value);
    if (!v || *v != std::floor(*v) || *v < static_cast<double>(low) || *v > static_cast<double>(high)) {
        return std::nullopt;
    }
    return static_cast<long long>(*v);
}

std::string json_text(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vornisk

// Shared pieces of the file readers.
#include "persist/reader.hpp"

#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "core/log.hpp"

namespace vornisk {

// Stands between a file's raw text and the readers of its values. JSON text passes a size check,
// then a counting pass that builds nothing, and only then the parse that builds the tree; single
// values are then drawn from it through the number helpers, which return nothing instead of a
// doubtful value. Whatever is refused on the way is noted in a ReadResult, which ends as a single
// log line. The board size check is apart from JSON.
bool board_size_fits(long long width, long long height)
{
    // The sides are bounded before they are multiplied, so a huge pair from a file never reaches
    // the product.
    return width >= 1 && height >= 1 && width <= maxBoardCells && height <= maxBoardCells &&
           width * height <= maxBoardCells;
}

// With two ignored items a and b, one changed item c and a file that was read, the line is "name:
// ignored a, b; took c". The first part present follows a colon, later ones a semicolon.
void log_read_result(std::string_view file, const ReadResult& result)
{
    if (result.ignored.empty() && result.changed.empty() && result.kept.empty()) {
        return;
    }
    std::string line(file);
    const auto list = [&](const char* head, const std::vector<std::string>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            line += (i > 0 ? ", " : head) + items[i];
        }
    };
    if (!result.ignored.empty()) {
        list(result.read ? ": ignored " : ": not read: ", result.ignored);
    }
    if (!result.changed.empty()) {
        list(result.ignored.empty() ? ": took " : "; took ", result.changed);
    }
    if (!result.kept.empty()) {
        line += (result.ignored.empty() && result.changed.empty() ? ": " : "; ") + result.kept;
    }
    log_player(line);
}

namespace {
// Counts values and depth without building anything; stops at the first limit passed.
class LimitCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    // The limits are held by reference and must outlive the check.
    explicit LimitCheck(const JsonLimits& limits) : limits_(limits) {}
    std::string problem;
    // The first few repeated keys (cut to a readable length) and how many there were.
    std::vector<std::string> repeated;
    std::size_t repeatedCount = 0;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override
    {
        // Each open object has its own set, so the same key in two different objects is no repeat.
        keys_.emplace_back();
        return open();
    }
    bool key(string_t& name) override
    {
        // A repeated key leaves only its last value in the object: the earlier ones are lost
        // to the reader, and it says so.
        if (!keys_.empty() && !keys_.back().insert(name).second) {
            if (repeated.size() < 3) {
                repeated.push_back(name.substr(0, 40));
            }
            ++repeatedCount;
        }
        return true;
    }
    bool end_object() override
    {
        keys_.pop_back();
        return close();
    }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        problem = "not JSON";
        return false;
    }

private:
    bool value()
    {
        // Objects and arrays count as values too, keys do not: {"a":[1,2]} makes four values at
        // depth two.
        if (++values_ > limits_.maxValues) {
            problem = "more than " + std::to_string(limits_.maxValues) + " values";
            return false;
        }
        return true;
    }
    bool open()
    {
        if (++depth_ > limits_.maxDepth) {
            problem = "nested deeper than " + std::to_string(limits_.maxDepth);
            return false;
        }
        return value();
    }
    bool close()
    {
        --depth_;
        return true;
    }
    const JsonLimits& limits_;
    // The keys seen so far in each open object.
    std::vector<std::unordered_set<std::string>> keys_;
    std::size_t values_ = 0;
    std::size_t depth_ = 0;
};
} // namespace

std::optional<nlohmann::json> parse_json_object(std::string_view text, const JsonLimits& limits, ReadResult& result)
{
    if (text.size() > limits.maxBytes) {
        result.ignore("the file (larger than " + std::to_string(limits.maxBytes) + " bytes)");
        return std::nullopt;
    }
    LimitCheck check(limits);
    // A limit passed ends the parse with its own text in problem; only a syntax error sets "not
    // JSON".
    if (!nlohmann::json::sax_parse(text, &check)) {
        result.ignore("the file (" + (check.problem.empty() ? std::string("not JSON") : check.problem) + ")");
        return std::nullopt;
    }
    // Exceptions are off here, so a failure comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        result.ignore("the file (not JSON)");
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        result.ignore("the file (not a JSON object)");
        return std::nullopt;
    }
    if (!check.repeated.empty()) {
        std::string names;
        for (std::size_t i = 0; i < check.repeated.size(); ++i) {
            names += (i > 0 ? ", " : "") + check.repeated[i];
        }
        // At most three names are listed: five repeats give three names "and 2 more". A key given
        // three times is two repeats.
        if (check.repeatedCount > check.repeated.size()) {
            names += " and " + std::to_string(check.repeatedCount - check.repeated.size()) + " more";
        }
        result.ignore("the earlier values of repeated keys (" + names + ")");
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

// Both bounds are inclusive. A real counts when it has no fraction: 3.0 gives 3, 3.5 nothing.
std::optional<long long> json_whole(const nlohmann::json& value, long long low, long long high)
{
    // Integers are compared as integers: a large one would lose digits as a real.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Compared before the cast to signed, where 18446744073709551615 would turn into -1 and
        // could pass a low bound of -1. A negative high is handled first because as unsigned it
        // would become huge.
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

// Compact, on one line; invalid UTF-8 is replaced, where the default handler would throw.
std::string json_text(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vornisk

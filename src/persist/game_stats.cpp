// The statistics: counting a game in, the file's text and its reader, the exported table.
#include "persist/game_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vornisk {

namespace {
using nlohmann::json;

// Whole counts stay exact in a JSON number.
constexpr long long maxCount = 1LL << 53;
// Bounds each side on reading, so the largest mine count accepted, 4096 * 4096 = 16777216, still
// fits the int that stats_key takes.
constexpr long long maxSide = 4096;

// The words used in the file. stats_text writes them and outcome_of compares against them, so
// changing one makes results already saved under the old word unreadable.
const char* outcome_name(GameOutcome o)
{
    switch (o) {
    case GameOutcome::won:
        return "won";
    case GameOutcome::lost:
        return "lost";
    case GameOutcome::abandoned:
        return "abandoned";
    }
    return "lost";
}

// Tries each outcome's written name in turn; a value that is no string or matches none gives
// nothing, which makes read_entry refuse the whole board.
std::optional<GameOutcome> outcome_of(const json& v)
{
    if (!v.is_string()) {
        return std::nullopt;
    }
    for (const GameOutcome o : {GameOutcome::won, GameOutcome::lost, GameOutcome::abandoned}) {
        if (v.get_ref<const std::string&>() == outcome_name(o)) {
            return o;
        }
    }
    return std::nullopt;
}

// Drops from the front, so the values must be stored oldest first: with n = 3, {1, 2, 3, 4, 5}
// becomes {3, 4, 5}.
template <class T>
void keep_last(std::vector<T>& values, std::size_t n)
{
    if (values.size() > n) {
        values.erase(values.begin(), values.end() - static_cast<std::ptrdiff_t>(n));
    }
}

// Reads one board's entry; false (and a note naming the field) when any of it is unusable.
class EntryReader {
public:
    // Holds references only: both the entry and the note must outlive the reader.
    EntryReader(const json& entry, std::string& bad) : entry_(entry), bad_(bad) {}

    // A missing key and a value outside low..high fail alike; `out` is written only on success.
    bool whole(const char* key, long long low, long long high, long long& out)
    {
        const auto found = entry_.find(key);
        const auto v = found == entry_.end() ? std::nullopt : json_whole(*found, low, high);
        if (!v) {
            return fail(key);
        }
        out = *v;
        return true;
    }
    bool count(const char* key, long long& out) { return whole(key, 0, maxCount, out); }
    // Refuses negative and non-finite numbers, which would spoil sums and sorting. Unlike the
    // keyed readers it leaves no note, so callers that use it directly must call fail themselves.
    bool seconds(const json& v, double& out)
    {
        const auto n = json_number(v);
        if (!n || !std::isfinite(*n) || *n < 0) {
            return false;
        }
        out = *n;
        return true;
    }
    // Reads any non-negative figure through seconds, the speeds as well as the times.
    bool real(const char* key, double& out)
    {
        const auto found = entry_.find(key);
        return (found != entry_.end() && seconds(*found, out)) || fail(key);
    }
    bool flag(const char* key, bool& out)
    {
        const auto found = entry_.find(key);
        if (found == entry_.end() || !found->is_boolean()) {
            return fail(key);
        }
        out = found->get<bool>();
        return true;
    }
    // The size is checked before any element is read, so an overlong list refuses the entry
    // instead of being cut. The pointer refers into the entry and is null on failure.
    const json* array(const char* key, std::size_t most)
    {
        const auto found = entry_.find(key);
        if (found == entry_.end() || !found->is_array() || found->size() > most) {
            fail(key);
            return nullptr;
        }
        return &*found;
    }
    // The result is always false, so a check can note the field and fail in one expression.
    bool fail(const char* key)
    {
        bad_ = key;
        return false;
    }

private:
    const json& entry_;
    std::string& bad_;
};

// One unusable field refuses the whole board, since its sums and counts only mean something
// together. Only "best_time" may be missing.
std::optional<BoardStats> read_entry(const json& entry, std::string& bad)
{
    if (!entry.is_object()) {
        bad = "entry";
        return std::nullopt;
    }
    EntryReader r(entry, bad);
    BoardStats b;
    long long w = 0;
    long long h = 0;
    long long mines = 0;
    // The || chain stops at the first failure, so `bad` names the first unusable field in this
    // order.
    if (!r.whole("width", 1, maxSide, w) || !r.whole("height", 1, maxSide, h) ||
        !r.whole("mines", 0, maxSide * maxSide, mines) || !r.flag("no_guess", b.key.noGuess)) {
        return std::nullopt;
    }
    // Normalises the sides again, so an entry written as 30 x 16 gets the same key as one written
    // as 16 x 30.
    b.key = stats_key(static_cast<int>(w), static_cast<int>(h), static_cast<int>(mines), b.key.noGuess);
    if (!r.count("won", b.won) || !r.count("lost", b.lost) || !r.count("abandoned", b.abandoned) ||
        !r.count("streak", b.streak) || !r.count("best_streak", b.bestStreak) || !r.count("timed_wins", b.timedWins) ||
        !r.real("win_time_sum", b.winTimeSum) || !r.real("best_bv_per_s", b.bestBvPerSecond) ||
        !r.real("bv_per_s_sum", b.bvPerSecondSum) || !r.count("bv_per_s_wins", b.bvPerSecondWins) ||
        !r.count("bv_sum", b.bvSum) || !r.count("press_sum", b.pressSum) || !r.count("win_bv_sum", b.winBvSum) ||
        !r.count("win_press_sum", b.winPressSum) || !r.count("last_played", b.lastPlayed)) {
        return std::nullopt;
    }
    // These relations hold after every add: a streak is made of wins, the best streak is at least
    // the current one, and only timed wins can have a speed. With 5 wins, a best streak of 6 is
    // refused.
    if (b.streak > b.won || b.bestStreak < b.streak || b.bestStreak > b.won || b.timedWins > b.won ||
        b.bvPerSecondWins > b.timedWins) {
        // The comma operator notes the reason first and then returns nothing.
        return r.fail("counts (they do not agree)"), std::nullopt;
    }
    // Missing and null both mean that no timed win exists yet; stats_text writes null for that
    // case.
    if (const auto found = entry.find("best_time"); found != entry.end() && !found->is_null()) {
        double t = 0;
        if (!r.seconds(*found, t)) {
            return r.fail("best_time"), std::nullopt;
        }
        b.bestTime = t;
    }
    const json* times = r.array("win_times", statsMaxWinTimes);
    const json* recent = r.array("recent", statsRecentResults);
    if (times == nullptr || recent == nullptr) {
        return std::nullopt;
    }
    for (const json& t : *times) {
        double s = 0;
        if (!r.seconds(t, s)) {
            return r.fail("win_times"), std::nullopt;
        }
        b.winTimes.push_back(s);
    }
    for (const json& item : *recent) {
        RecentResult result;
        // The presence of a key is tested before [] because reading a missing key of a const json
        // object is undefined. An outcome also proves that the item is an object, which the next
        // line relies on.
        const auto outcome = item.is_object() && item.contains("result") ? outcome_of(item["result"]) : std::nullopt;
        if (!outcome || !item.contains("time") || !r.seconds(item["time"], result.time)) {
            return r.fail("recent"), std::nullopt;
        }
        result.outcome = *outcome;
        b.recent.push_back(result);
    }
    return b;
}

// A dash marks a figure that has no data, so it cannot be mistaken for a real zero.
std::string optional_fixed(const std::optional<double>& v, int decimals)
{
    return v ? stats_fixed(*v, decimals) : "-";
}

char outcome_letter(GameOutcome o)
{
    return o == GameOutcome::won ? 'W' : o == GameOutcome::lost ? 'L' : 'A';
}

// The columns of the table, in order, with each board's cells.
const char* const columnNames[] = {"board", "played", "won", "lost", "abandoned", "win %", "streak", "best streak",
                                   "best time", "mean time", "median time", "mean 3BV", "presses", "efficiency",
                                   "best 3BV/s", "mean 3BV/s", "last 20"};

// The cells must match columnNames in number and order: stats_table sizes its widths from the
// header and indexes them by cell.
std::vector<std::string> row_of(const BoardStats& b)
{
    std::string recent;
    // Letters run from the oldest result to the newest, as add appends at the back: a win, then a
    // loss, then a game given up reads "WLA".
    for (const RecentResult& r : b.recent) {
        recent += outcome_letter(r.outcome);
    }
    return {stats_key_label(b.key),
            std::to_string(b.played()),
            std::to_string(b.won),
            std::to_string(b.lost),
            std::to_string(b.abandoned),
            stats_fixed(b.win_rate() * 100, 1),
            std::to_string(b.streak),
            std::to_string(b.bestStreak),
            optional_fixed(b.bestTime, 2),
            optional_fixed(b.mean_time(), 2),
            optional_fixed(b.median_time(), 2),
            stats_fixed(b.mean_bv(), 1),
            std::to_string(b.pressSum),
            optional_fixed(b.efficiency(), 2),
            b.bvPerSecondWins > 0 ? stats_fixed(b.bestBvPerSecond, 2) : "-",
            optional_fixed(b.mean_bv_per_second(), 2),
            recent.empty() ? "-" : recent};
}

// The table's order: by board size, then mines, ordinary boards before no-guess ones.
std::vector<const BoardStats*> sorted_boards(const GameStats& stats)
{
    // Sorts pointers, so the stored order, which add relies on, stays as it is. They are valid
    // only while stats.boards is unchanged.
    std::vector<const BoardStats*> out;
    for (const BoardStats& b : stats.boards) {
        out.push_back(&b);
    }
    std::sort(out.begin(), out.end(), [](const BoardStats* a, const BoardStats* b) {
        const auto order = [](const StatsKey& k) {
            // The area is computed in long long to avoid int overflow. Equal areas fall back to
            // the shorter side: 8x32 and 16x16 both have 256 cells, and 8x32 comes first. False
            // sorts before true, which puts no-guess boards last.
            return std::tuple(static_cast<long long>(k.width) * k.height, k.width, k.mines, k.noGuess);
        };
        return order(a->key) < order(b->key);
    });
    return out;
}

// Quotes a cell only when it holds a comma, a quote or a line feed, and doubles the quotes inside
// it: a"b becomes "a""b".
std::string csv_cell(const std::string& text)
{
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}
} // namespace

std::string stats_fixed(double value, int decimals)
{
    char text[64];
    // snprintf never writes past the buffer; a longer number is cut to 63 characters.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Puts the shorter side first, so a board and the same board turned on its side share one set of
// statistics: 30 x 16 and 16 x 30 both give 16 x 30.
StatsKey stats_key(int a, int b, int mines, bool noGuess)
{
    return {std::min(a, b), std::max(a, b), mines, noGuess};
}

std::string stats_key_label(const StatsKey& key)
{
    return std::to_string(key.width) + "x" + std::to_string(key.height) + " " + std::to_string(key.mines) + "*" +
           (key.noGuess ? " no-guess" : "");
}

// A fraction from 0 to 1, and 0 when nothing was played; row_of multiplies it by 100, so 3 wins in
// 8 games show as 37.5.
double BoardStats::win_rate() const
{
    return played() > 0 ? static_cast<double>(won) / static_cast<double>(played()) : 0;
}

// Divides by timed wins, not all wins, because add puts only timed wins into the sum.
std::optional<double> BoardStats::mean_time() const
{
    return timedWins > 0 ? std::optional(winTimeSum / static_cast<double>(timedWins)) : std::nullopt;
}

// Covers only the times still kept in winTimes, while mean_time covers every timed win, so the two
// may describe different spans of games.
std::optional<double> BoardStats::median_time() const
{
    if (winTimes.empty()) {
        return std::nullopt;
    }
    // A copy is sorted because winTimes must stay in playing order for keep_last to drop the
    // oldest.
    std::vector<double> sorted = winTimes;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // An even count takes the mean of the middle two: 10, 20, 30 and 40 give (20 + 30) / 2 = 25.
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

// A ratio of totals, not a mean of each game's ratio: wins of 20 in 40 presses and 40 in 40 give
// 60 / 80 = 0.75. Long games therefore weigh more.
std::optional<double> BoardStats::efficiency() const
{
    return winPressSum > 0 ? std::optional(static_cast<double>(winBvSum) / static_cast<double>(winPressSum))
                           : std::nullopt;
}

std::optional<double> BoardStats::mean_bv_per_second() const
{
    return bvPerSecondWins > 0 ? std::optional(bvPerSecondSum / static_cast<double>(bvPerSecondWins)) : std::nullopt;
}

// Divides by all games played, as add sums bv whatever the outcome.
double BoardStats::mean_bv() const
{
    return played() > 0 ? static_cast<double>(bvSum) / static_cast<double>(played()) : 0;
}

// The pointer refers into boards; a later add can move or drop entries and so make it stale or
// point at another board.
const BoardStats* GameStats::find(const StatsKey& key) const
{
    const auto found = std::find_if(boards.begin(), boards.end(), [&](const BoardStats& b) { return b.key == key; });
    return found == boards.end() ? nullptr : &*found;
}

// Moves the game's board to the front, creating it if needed, then updates the figures there. That
// keeps boards ordered from most to least recently played. The result is true only for a win.
bool GameStats::add(const FinishedGame& game)
{
    auto found = std::find_if(boards.begin(), boards.end(), [&](const BoardStats& b) { return b.key == game.key; });
    if (found == boards.end()) {
        BoardStats fresh;
        fresh.key = game.key;
        boards.insert(boards.begin(), fresh);
        // The board played longest ago goes first when there are too many.
        if (boards.size() > statsMaxBoards) {
            boards.pop_back();
        }
    } else {
        // Brings the found board forward and keeps the order of the rest: for {A, B, C, D} with C
        // found, the result is {C, A, B, D}.
        std::rotate(boards.begin(), found, found + 1);
    }
    BoardStats& b = boards.front();
    // A running number, not a clock time. stats_read sorts by it to restore the order of boards.
    b.lastPlayed = ++playCounter;
    b.bvSum += game.bv;
    // Games without a press count add nothing here, yet still count in bvSum.
    if (game.presses) {
        b.pressSum += *game.presses;
    }
    b.recent.push_back({game.outcome, game.time});
    keep_last(b.recent, statsRecentResults);
    if (game.outcome != GameOutcome::won) {
        // The conditional picks the counter itself, so exactly one of the two goes up.
        ++(game.outcome == GameOutcome::lost ? b.lost : b.abandoned);
        // Giving a game up ends the streak as a loss does: it cannot be kept by leaving.
        b.streak = 0;
        return false;
    }
    ++b.won;
    ++b.streak;
    b.bestStreak = std::max(b.bestStreak, b.streak);
    // Both sums grow together or not at all, so efficiency divides figures of the same wins; a win
    // without presses would add to one side only.
    if (game.presses && *game.presses > 0) {
        b.winBvSum += game.bv;
        b.winPressSum += *game.presses;
    }
    // An untimed win still counts in won and in the streak but leaves every time and speed figure
    // alone.
    if (game.timed) {
        ++b.timedWins;
        b.winTimeSum += game.time;
        b.bestTime = b.bestTime ? std::min(*b.bestTime, game.time) : game.time;
        b.winTimes.push_back(game.time);
        keep_last(b.winTimes, statsMaxWinTimes);
        // A win within its first frame took no measurable time and has no speed.
        if (game.time > 0) {
            const double rate = game.bv / game.time;
            ++b.bvPerSecondWins;
            b.bvPerSecondSum += rate;
            b.bestBvPerSecond = std::max(b.bestBvPerSecond, rate);
        }
    }
    return true;
}

// Writes boards in their stored order. The keys must stay the same as those in read_entry, which
// refuses a board when a required one is missing.
std::string stats_text(const GameStats& stats)
{
    json boards = json::array();
    for (const BoardStats& b : stats.boards) {
        json recent = json::array();
        for (const RecentResult& r : b.recent) {
            recent.push_back({{"result", outcome_name(r.outcome)}, {"time", r.time}});
        }
        boards.push_back({{"width", b.key.width},
                          {"height", b.key.height},
                          {"mines", b.key.mines},
                          {"no_guess", b.key.noGuess},
                          {"won", b.won},
                          {"lost", b.lost},
                          {"abandoned", b.abandoned},
                          {"streak", b.streak},
                          {"best_streak", b.bestStreak},
                          {"timed_wins", b.timedWins},
                          {"best_time", b.bestTime ? json(*b.bestTime) : json(nullptr)},
                          {"win_time_sum", b.winTimeSum},
                          {"win_times", b.winTimes},
                          {"best_bv_per_s", b.bestBvPerSecond},
                          {"bv_per_s_sum", b.bvPerSecondSum},
                          {"bv_per_s_wins", b.bvPerSecondWins},
                          {"bv_sum", b.bvSum},
                          {"press_sum", b.pressSum},
                          {"win_bv_sum", b.winBvSum},
                          {"win_press_sum", b.winPressSum},
                          {"recent", recent},
                          {"last_played", b.lastPlayed}});
    }
    return json_text(json{{"stats_version", 1}, {"boards", boards}});
}

// Collects into a local value and replaces `stats` only at the end, so a text refused as a whole
// leaves it untouched. A bad board is noted and skipped without costing the others.
ReadResult stats_read(std::string_view text, GameStats& stats)
{
    ReadResult result;
    const auto file = parse_json_object(text, statsLimits, result);
    if (!file) {
        return result;
    }
    const auto boards = file->find("boards");
    if (boards == file->end() || !boards->is_array()) {
        result.ignore("the file (no boards)");
        return result;
    }
    GameStats read;
    for (const json& entry : *boards) {
        std::string bad;
        auto b = read_entry(entry, bad);
        if (!b) {
            // Each earlier entry was either kept or noted, so the two sizes plus one give the
            // position in the file: after two kept and one ignored, this is board 4.
            result.ignore("board " + std::to_string(read.boards.size() + result.ignored.size() + 1) + " (" + bad + ")");
            continue;
        }
        // The first entry for a key wins. Two entries for one key would leave the second out of
        // reach, as find and add stop at the first.
        if (read.find(b->key) != nullptr) {
            result.ignore("board " + stats_key_label(b->key) + " (given twice)");
            continue;
        }
        // Takes the highest number seen, so the next game counted ranks as newer than every board
        // read.
        read.playCounter = std::max(read.playCounter, b->lastPlayed);
        read.boards.push_back(std::move(*b));
    }
    // Restores most recent first whatever the file's order, since add drops the last board when
    // there are too many. Boards with equal numbers keep their file order.
    std::stable_sort(read.boards.begin(), read.boards.end(),
                     [](const BoardStats& a, const BoardStats& b) { return a.lastPlayed > b.lastPlayed; });
    // After the sort, the cut removes the boards played longest ago.
    if (read.boards.size() > statsMaxBoards) {
        read.boards.resize(statsMaxBoards);
    }
    stats = std::move(read);
    result.read = true;
    // Set when anything was ignored, although the rest was taken, so the caller can tell a partial
    // read from a full one.
    result.keepFile = !result.ignored.empty();
    return result;
}

// Builds all rows before any output, because each column is as wide as its longest cell, header
// included.
std::string stats_table(const GameStats& stats)
{
    std::vector<std::vector<std::string>> rows{{std::begin(columnNames), std::end(columnNames)}};
    for (const BoardStats* b : sorted_boards(stats)) {
        rows.push_back(row_of(*b));
    }
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The board's name to the left, the figures to the right.
            const std::string pad(widths[i] - row[i].size(), ' ');
            // Two spaces part the columns: in a column 4 wide, "12" is written as two spaces, two
            // of padding, then the digits.
            line += i == 0 ? row[i] + pad : "  " + pad + row[i];
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line + "\n";
    }
    if (stats.boards.empty()) {
        out += "(no games counted yet)\n";
    }
    return out;
}

// Shares its header, cells and order with stats_table, so a missing figure is "-" here too. With
// no boards, only the header line comes out.
std::string stats_csv(const GameStats& stats)
{
    std::string out;
    const auto line = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            out += (i > 0 ? "," : "") + csv_cell(cells[i]);
        }
        out += "\n";
    };
    line({std::begin(columnNames), std::end(columnNames)});
    for (const BoardStats* b : sorted_boards(stats)) {
        line(row_of(*b));
    }
    return out;
}

} // namespace vornisk

// The no-guess generator: mines placed as the first press allows, the solver run from the
// press as a player would, and where it stalls a few mines moved nearby so that the stalled
// number decides its cells; the region around a move is solved again, and a finished board
// is solved once more from the press alone before it is certified.
#include "minefield/no_guess_generator.hpp"

#include <algorithm>
#include <random>

#include "minefield/deducer.hpp"

namespace vornisk {

namespace {

// What the generator's solver may spend at a stall: groups up to this size are enumerated
// whole, larger ones by the windows around their numbers.
const SolveLimits generatorLimits{24, 20000, true};
// Cells within this distance of a moved mine are solved again.
constexpr int forgetRadius = 2;
// A moved mine looks this far for an undecided cell to trade with before it takes a decided one.
constexpr int nearby = 8;

class Generator {
public:
    Generator(const NoGuessRequest& request, const std::atomic<bool>& cancel, std::atomic<int>* progress)
        : req_(request), cancel_(cancel), progress_(progress), rng_(request.seed)
    {
    }

    NoGuessBoard run();

private:
    int index(int x, int y) const { return y * w_ + x; }
    bool stopped();
    void place();
    void set_mine(int cell, bool mine);
    void restart_solve();
    // Runs the rules and opens what they find safe; false when the solver stalls with safe
    // cells still covered.
    bool advance();
    bool move_mines();
    bool move_walled_in();
    int pick_number();
    int find_partner(int cx, int cy, bool wantMine, const std::vector<int>& avoid, bool awayFromUndecided = false);
    bool undecided_near(int cell, int reach) const;
    bool next_to_shown(int cell) const;
    void report_progress();

    const NoGuessRequest& req_;
    const std::atomic<bool>& cancel_;
    std::atomic<int>* progress_;
    std::mt19937_64 rng_;
    int w_ = 0;
    int h_ = 0;
    int cells_ = 0;
    int mines_ = 0;
    int press_ = 0;
    std::vector<std::uint8_t> movable_;
    std::vector<std::uint8_t> mine_;
    std::vector<std::uint8_t> near_;
    Deducer d_;
    int bestProgress_ = 0;
    std::vector<int> constraints_;
    std::vector<int> candidates_;
    NoGuessBoard out_;
};

bool Generator::stopped()
{
    if (cancel_.load(std::memory_order_relaxed)) {
        return true;
    }
    return req_.deadline && std::chrono::steady_clock::now() >= *req_.deadline;
}

void Generator::set_mine(int cell, bool mine)
{
    const auto c = static_cast<std::size_t>(cell);
    if ((mine_[c] != 0) == mine) {
        return;
    }
    mine_[c] = mine ? 1 : 0;
    const int x = cell % w_;
    const int y = cell / w_;
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h_ - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w_ - 1); ++nx) {
            const auto n = static_cast<std::size_t>(index(nx, ny));
            if (n != c) {
                near_[n] = static_cast<std::uint8_t>(near_[n] + (mine ? 1 : -1));
            }
        }
    }
}

// Uniformly over the cells a mine may take: outside the press block where it leaves room,
// else every cell outside it and the rest inside, never on the press.
void Generator::place()
{
    std::fill(mine_.begin(), mine_.end(), 0);
    std::fill(near_.begin(), near_.end(), 0);
    std::vector<int> free;
    for (int c = 0; c < cells_; ++c) {
        if (movable_[static_cast<std::size_t>(c)] != 0) {
            free.push_back(c);
        } else if (c != press_ && mines_ > 0) {
            // Outside the block when the block must take mines too: every such cell holds one.
            const int x = c % w_;
            const int y = c / w_;
            const int px = press_ % w_;
            const int py = press_ / w_;
            if (std::abs(x - px) > 2 || std::abs(y - py) > 2) {
                set_mine(c, true);
            }
        }
    }
    int placed = static_cast<int>(std::count(mine_.begin(), mine_.end(), 1));
    for (std::size_t i = 0; i < free.size() && placed < mines_; ++i, ++placed) {
        std::uniform_int_distribution<std::size_t> pick(i, free.size() - 1);
        std::swap(free[i], free[pick(rng_)]);
        set_mine(free[i], true);
    }
}

void Generator::restart_solve()
{
    d_.reset(w_, h_, mines_);
    d_.show(press_, near_[static_cast<std::size_t>(press_)]);
}

bool Generator::advance()
{
    for (;;) {
        if (!d_.local_rules()) {
            return false;
        }
        if (!d_.learnedSafe.empty() || !d_.learnedMines.empty()) {
            for (const int c : d_.learnedSafe) {
                d_.show(c, near_[static_cast<std::size_t>(c)]);
            }
            d_.learnedSafe.clear();
            d_.learnedMines.clear();
            continue;
        }
        if (d_.unknown_count() == d_.mines_left()) {
            return true;
        }
        if (stopped()) {
            return false;
        }
        report_progress();
        if (d_.group_rules(generatorLimits, false) && (!d_.learnedSafe.empty() || !d_.learnedMines.empty())) {
            continue;
        }
        // The count of mines left decides something only when it could bind: when the
        // untouched cells cannot hold them all as they are, or the frontier could take more.
        const int frontier = d_.frontier_count();
        const int interior = d_.unknown_count() - frontier;
        const int left = d_.mines_left();
        if ((left >= interior || left <= frontier) && d_.group_rules(generatorLimits, true) &&
            (!d_.learnedSafe.empty() || !d_.learnedMines.empty())) {
            continue;
        }
        return false;
    }
}

void Generator::report_progress()
{
    if (progress_ == nullptr) {
        return;
    }
    const int safeCells = std::max(cells_ - mines_, 1);
    const int now = static_cast<int>(static_cast<long long>(d_.shown_count()) * 1000 / safeCells);
    if (now > bestProgress_) {
        bestProgress_ = now;
        progress_->store(now, std::memory_order_relaxed);
    }
}

bool Generator::undecided_near(int cell, int reach) const
{
    const int x = cell % w_;
    const int y = cell / w_;
    for (int ny = std::max(y - reach, 0); ny <= std::min(y + reach, h_ - 1); ++ny) {
        for (int nx = std::max(x - reach, 0); nx <= std::min(x + reach, w_ - 1); ++nx) {
            if (d_.state(index(nx, ny)) == Deducer::unknown) {
                return true;
            }
        }
    }
    return false;
}

// The nearest movable cell holding a mine or not as asked, by kind: an undecided cell
// untouched by any number (moving it changes no number the player sees), then any undecided
// one, both within `nearby`; then a decided one (whose region is solved again); then the
// undecided ones farther off. So a far region walled in by mines never draws in the mines
// moved out of it. With awayFromUndecided only decided cells farther than the forgotten
// region, and farther than a mine moved out of that region looks, from every undecided one:
// such a change leaves the undecided cells as they are, and its mines do not come back.
// Never one of `avoid`; -1 when there is none.
int Generator::find_partner(int cx, int cy, bool wantMine, const std::vector<int>& avoid, bool awayFromUndecided)
{
    const int reach = std::max(w_, h_);
    struct Search {
        int kind;
        int from;
        int to;
    };
    const Search searches[] = {{0, 1, nearby}, {1, 1, nearby}, {2, 1, reach}, {0, nearby + 1, reach}, {1, nearby + 1, reach}};
    for (const Search& search : searches) {
        const int kind = search.kind;
        if (awayFromUndecided && kind != 2) {
            continue;
        }
        for (int r = search.from; r <= search.to; ++r) {
            candidates_.clear();
            for (int y = cy - r; y <= cy + r; ++y) {
                if (y < 0 || y >= h_) {
                    continue;
                }
                const bool edgeRow = y == cy - r || y == cy + r;
                for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
                    if (x < 0 || x >= w_) {
                        continue;
                    }
                    const int c = index(x, y);
                    const auto cu = static_cast<std::size_t>(c);
                    if (movable_[cu] == 0 || (mine_[cu] != 0) != wantMine ||
                        (kind < 2) != (d_.state(c) == Deducer::unknown)) {
                        continue;
                    }
                    if (kind == 0 ? d_.on_frontier(c) : std::find(avoid.begin(), avoid.end(), c) != avoid.end()) {
                        continue;
                    }
                    if (awayFromUndecided && undecided_near(c, nearby + forgetRadius + 1)) {
                        continue;
                    }
                    candidates_.push_back(c);
                }
            }
            if (!candidates_.empty()) {
                std::uniform_int_distribution<std::size_t> pick(0, candidates_.size() - 1);
                return candidates_[pick(rng_)];
            }
        }
    }
    return -1;
}

// At a stall: a number with undecided cells around it gets them all free or all mined,
// whichever moves fewer mines, the difference taken from or put on cells nearby.
bool Generator::move_mines()
{
    const int a = pick_number();
    if (a < 0) {
        // Undecided cells walled in by mines, which no number reaches.
        return move_walled_in();
    }
    const int ax = a % w_;
    const int ay = a / w_;
    std::vector<int> open;
    int mined = 0;
    bool fillable = true;
    for (int y = std::max(ay - 1, 0); y <= std::min(ay + 1, h_ - 1); ++y) {
        for (int x = std::max(ax - 1, 0); x <= std::min(ax + 1, w_ - 1); ++x) {
            const int c = index(x, y);
            if (d_.state(c) == Deducer::unknown) {
                open.push_back(c);
                mined += mine_[static_cast<std::size_t>(c)];
                fillable = fillable && movable_[static_cast<std::size_t>(c)] != 0;
            }
        }
    }
    const int toFree = mined;
    const int toFill = static_cast<int>(open.size()) - mined;
    bool fill = fillable && (toFill < toFree || (toFill == toFree && (rng_() & 1) != 0));
    std::vector<int> changed;
    for (const int c : open) {
        const bool isMine = mine_[static_cast<std::size_t>(c)] != 0;
        if (isMine == fill || (!fill && movable_[static_cast<std::size_t>(c)] == 0)) {
            continue;
        }
        const int partner = find_partner(ax, ay, fill, open);
        if (partner < 0) {
            break;
        }
        set_mine(c, fill);
        set_mine(partner, !fill);
        changed.push_back(c);
        changed.push_back(partner);
        ++out_.moves;
    }
    if (changed.empty()) {
        return false;
    }
    for (const int c : changed) {
        const int x = c % w_;
        const int y = c / w_;
        if (d_.state(c) != Deducer::unknown || d_.on_frontier(c) || std::find(open.begin(), open.end(), c) != open.end()) {
            d_.forget(x - forgetRadius, y - forgetRadius, x + forgetRadius, y + forgetRadius, press_);
        }
    }
    return true;
}

// A number with undecided cells around it, uniformly: a few random cells are tried first, as
// a scan of the whole board at every stall would cost more than the rest of the work.
int Generator::pick_number()
{
    std::uniform_int_distribution<int> anyCell(0, cells_ - 1);
    const auto isNumber = [&](int c) { return d_.state(c) == Deducer::shown && d_.open_around(c) > 0; };
    for (int probe = 0; probe < 256; ++probe) {
        const int c = anyCell(rng_);
        if (isNumber(c)) {
            return c;
        }
    }
    d_.constraint_cells(constraints_);
    if (constraints_.empty()) {
        return -1;
    }
    std::uniform_int_distribution<std::size_t> pick(0, constraints_.size() - 1);
    return constraints_[pick(rng_)];
}

// Undecided cells walled in by known mines, which no number reaches. Either a mine of the
// wall beside a number moves away, so that the cell, uncovered, shows a number that sees in;
// or, for few cells, a mine among them moves out: once they hold none the count frees them.
// The mine goes to a decided cell away from every undecided one, so it is not drawn back.
bool Generator::move_walled_in()
{
    std::vector<int> inside;
    std::vector<int> wall;
    for (int c = 0; c < cells_; ++c) {
        const auto cu = static_cast<std::size_t>(c);
        if (d_.state(c) != Deducer::unknown || movable_[cu] == 0) {
            continue;
        }
        if (mine_[cu] != 0) {
            inside.push_back(c);
        }
        const int x = c % w_;
        const int y = c / w_;
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h_ - 1); ++ny) {
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w_ - 1); ++nx) {
                const int n = index(nx, ny);
                if (d_.state(n) == Deducer::mine && movable_[static_cast<std::size_t>(n)] != 0 && next_to_shown(n)) {
                    wall.push_back(n);
                }
            }
        }
    }
    constexpr int fewCells = 16;
    const bool breakWall = !wall.empty() && (inside.empty() || (d_.unknown_count() > fewCells && (rng_() & 1) != 0));
    const std::vector<int>& from = breakWall ? wall : inside;
    if (from.empty()) {
        return false;
    }
    std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
    const int moved = from[pick(rng_)];
    const int to = find_partner(moved % w_, moved / w_, false, {}, true);
    if (to < 0) {
        return false;
    }
    set_mine(moved, false);
    set_mine(to, true);
    ++out_.moves;
    for (const int c : {moved, to}) {
        d_.forget(c % w_ - forgetRadius, c / w_ - forgetRadius, c % w_ + forgetRadius, c / w_ + forgetRadius, press_);
    }
    return true;
}

bool Generator::next_to_shown(int cell) const
{
    const int x = cell % w_;
    const int y = cell / w_;
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h_ - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w_ - 1); ++nx) {
            if (d_.state(index(nx, ny)) == Deducer::shown) {
                return true;
            }
        }
    }
    return false;
}

NoGuessBoard Generator::run()
{
    const auto start = std::chrono::steady_clock::now();
    w_ = req_.width;
    h_ = req_.height;
    out_.width = w_;
    out_.height = h_;
    const auto finish = [&]() {
        out_.elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return out_;
    };
    // The largest board the game builds anywhere (an import's), so that the cell count and
    // the solver's grids stay in range.
    constexpr long long maxCells = 4096LL * 4096;
    if (w_ < 1 || h_ < 1 || static_cast<long long>(w_) * h_ > maxCells) {
        return finish();
    }
    cells_ = w_ * h_;
    mines_ = std::clamp(req_.mines, 0, cells_);
    out_.mines = mines_;
    // Every cell a mine leaves no safe press: no board can be guess-free.
    if (mines_ == cells_) {
        return finish();
    }
    const int px = std::clamp(req_.pressX, 0, w_ - 1);
    const int py = std::clamp(req_.pressY, 0, h_ - 1);
    press_ = index(px, py);
    int blockCells = 0;
    movable_.assign(static_cast<std::size_t>(cells_), 0);
    for (int c = 0; c < cells_; ++c) {
        blockCells += std::abs(c % w_ - px) <= 2 && std::abs(c / w_ - py) <= 2 ? 1 : 0;
    }
    const bool roomOutside = mines_ <= cells_ - blockCells;
    for (int c = 0; c < cells_; ++c) {
        const bool inBlock = std::abs(c % w_ - px) <= 2 && std::abs(c / w_ - py) <= 2;
        movable_[static_cast<std::size_t>(c)] = c != press_ && inBlock != roomOutside ? 1 : 0;
    }
    mine_.assign(static_cast<std::size_t>(cells_), 0);
    near_.assign(static_cast<std::size_t>(cells_), 0);

    const int maxMoves = 4 * cells_ + 1000;
    for (int attempt = 1; attempt <= std::max(req_.maxTries, 1); ++attempt) {
        out_.tries = attempt;
        place();
        restart_solve();
        bool fromPress = true;
        int movesLeft = maxMoves;
        for (;;) {
            if (advance()) {
                if (fromPress) {
                    out_.certified = true;
                    out_.mineGrid = mine_;
                    if (progress_ != nullptr) {
                        progress_->store(1000, std::memory_order_relaxed);
                    }
                    return finish();
                }
                // Moves may have made an earlier step rest on a number that has changed:
                // only a solve from the press alone certifies.
                restart_solve();
                fromPress = true;
                continue;
            }
            if (stopped()) {
                out_.cancelled = true;
                return finish();
            }
            // A contradiction cannot come from a true board; it would be a fault of the
            // solver, and a fresh placement is the safe way on.
            if (!d_.consistent() || --movesLeft < 0 || !move_mines()) {
                break;
            }
            fromPress = false;
        }
    }
    return finish();
}

} // namespace

NoGuessBoard generate_no_guess(const NoGuessRequest& request, const std::atomic<bool>& cancel,
                               std::atomic<int>* progress)
{
    Generator generator(request, cancel, progress);
    return generator.run();
}

} // namespace vornisk

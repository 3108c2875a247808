// The deduction engine: knowledge per cell, the local rules, group and window enumeration,
// and the mine count across groups.
#include "minefield/deducer.hpp"

#include <algorithm>
#include <bit>

namespace vornisk {

namespace {
// Window enumerations cover at most the 7 x 7 cells around a number: small searches.
constexpr std::int64_t windowNodes = std::int64_t{1} << 16;

// Sums of one element of each of two sets, as bit vectors over 0..size-1.
void add_sets(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::vector<std::uint8_t>& out)
{
    // `out` is wiped before either input is read, so it must not be the same vector as `a` or `b`.
    // Sums past its end are dropped. With a holding {0, 2} and b holding {0, 1}, the result holds
    // {0, 1, 2, 3}.
    std::fill(out.begin(), out.end(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == 0) {
            continue;
        }
        for (std::size_t j = 0; j < b.size() && i + j < out.size(); ++j) {
            out[i + j] |= b[j];
        }
    }
}
} // namespace

// Puts every cell back to unknown and sizes each per-cell array to width * height, indexed y *
// width + x. A negative side counts as 0 and gives an empty board.
void Deducer::reset(int width, int height, int mines)
{
    w_ = std::max(width, 0);
    h_ = std::max(height, 0);
    const auto n = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
    know_.assign(n, unknown);
    number_.assign(n, 0);
    shownAround_.assign(n, 0);
    frontierCount_ = 0;
    shownCount_ = 0;
    need_.assign(n, 0);
    open_.assign(n, 0);
    queued_.assign(n, 0);
    dirty_.assign(n, 0);
    stamp_.assign(n, 0);
    slot_.assign(n, -1);
    // Stamp 0 means "not reached", so a pass must call next_stamp() before it collects groups;
    // otherwise every cell would look already visited.
    stampNow_ = 0;
    queue_.clear();
    dirtyList_.clear();
    learnedSafe.clear();
    learnedMines.clear();
    minesLeft_ = mines;
    unknownCount_ = static_cast<int>(n);
    contradiction_ = false;
    complete_ = true;
}

// Calls f for the up to eight cells around `cell`, row by row, clipped at the edges: a corner of a
// board at least 2 x 2 has three. The cell itself is left out.
template <class F>
void Deducer::each_neighbour(int cell, F&& f) const
{
    const int x = cell % w_;
    const int y = cell / w_;
    const int x1 = std::max(x - 1, 0);
    const int x2 = std::min(x + 1, w_ - 1);
    const int y1 = std::max(y - 1, 0);
    const int y2 = std::min(y + 1, h_ - 1);
    for (int ny = y1; ny <= y2; ++ny) {
        for (int nx = x1; nx <= x2; ++nx) {
            const int n = ny * w_ + nx;
            if (n != cell) {
                f(n);
            }
        }
    }
}

// Puts a number on two work lists: queue_ for local_rules() and dirtyList_ for the next
// group_rules(). The flags keep a number from being listed twice, and each list clears its own
// flag when it takes the entry.
void Deducer::touch(int cell)
{
    const auto c = static_cast<std::size_t>(cell);
    if (know_[c] != shown) {
        return;
    }
    if (queued_[c] == 0) {
        queued_[c] = 1;
        queue_.push_back(cell);
    }
    if (dirty_[c] == 0) {
        dirty_[c] = 1;
        dirtyList_.push_back(cell);
    }
}

// Rebuilds need_ (mines still to be found) and open_ (undecided neighbours) from scratch.
// Afterwards show() and decide() adjust them step by step. need_ goes negative when more mines are
// known around the cell than its number allows, which local_rules() reports.
void Deducer::recount(int cell)
{
    int mines = 0;
    int open = 0;
    each_neighbour(cell, [&](int n) {
        const std::uint8_t k = know_[static_cast<std::size_t>(n)];
        mines += k == mine ? 1 : 0;
        open += k == unknown ? 1 : 0;
    });
    need_[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(number_[static_cast<std::size_t>(cell)] - mines);
    open_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(open);
    touch(cell);
}

void Deducer::show(int cell, int number)
{
    const auto c = static_cast<std::size_t>(cell);
    if (know_[c] == shown) {
        return;
    }
    // A number on a cell held to be a mine leaves all counts as they were and only raises the
    // contradiction.
    if (know_[c] == mine) {
        contradiction_ = true;
        return;
    }
    // Only an undecided cell is still part of its neighbours' open_ counts. One already decided
    // safe was taken out by decide(), and subtracting it again would spoil them.
    if (know_[c] == unknown) {
        --unknownCount_;
        frontierCount_ -= shownAround_[c] > 0 ? 1 : 0;
        each_neighbour(cell, [&](int n) {
            if (know_[static_cast<std::size_t>(n)] == shown) {
                --open_[static_cast<std::size_t>(n)];
                touch(n);
            }
        });
    }
    // frontierCount_ is the number of undecided cells with at least one shown neighbour. The test
    // for zero has to come before the increment, so that a cell joins the frontier with its first
    // shown neighbour and not again with the second.
    each_neighbour(cell, [&](int n) {
        const auto nc = static_cast<std::size_t>(n);
        frontierCount_ += know_[nc] == unknown && shownAround_[nc] == 0 ? 1 : 0;
        ++shownAround_[nc];
    });
    ++shownCount_;
    // The state is set before recount(), because touch() ignores a cell that is not shown.
    know_[c] = shown;
    number_[c] = static_cast<std::int8_t>(number);
    recount(cell);
}

// Moves one undecided cell to mine or safe and passes the effect on to the numbers around it,
// which are queued so that local_rules() follows the consequences.
void Deducer::decide(int cell, Knowledge k)
{
    const auto c = static_cast<std::size_t>(cell);
    if (know_[c] != unknown) {
        // A second verdict on a decided cell: the same one is harmless, the other a contradiction.
        if (know_[c] != k && !(k == safe && know_[c] == shown)) {
            contradiction_ = true;
        }
        return;
    }
    know_[c] = k;
    --unknownCount_;
    frontierCount_ -= shownAround_[c] > 0 ? 1 : 0;
    if (k == mine) {
        --minesLeft_;
    }
    // Either verdict takes the cell from a number's undecided ones, but only a mine lowers what it
    // needs. A number with need 2 and open 4 goes to 1 and 3 for a mine, to 2 and 3 for a free
    // cell.
    each_neighbour(cell, [&](int n) {
        const auto nc = static_cast<std::size_t>(n);
        if (know_[nc] == shown) {
            --open_[nc];
            if (k == mine) {
                --need_[nc];
            }
            touch(n);
        }
    });
}

// Goes straight to decide(), so an assumed mine changes the knowledge without showing up in
// learnedMines.
void Deducer::assume_mine(int cell)
{
    decide(cell, mine);
}

void Deducer::learn(int cell, Knowledge k)
{
    // Has to be tested before decide() changes the state. A cell given the same verdict several
    // times in one pass is thereby listed once.
    if (know_[static_cast<std::size_t>(cell)] == unknown) {
        (k == mine ? learnedMines : learnedSafe).push_back(cell);
    }
    decide(cell, k);
}

// Turns the cells of a rectangle, clipped to the board, back to unknown, except `keep`, and then
// rebuilds the derived counts nearby. learnedSafe, learnedMines and contradiction_ are left as
// they are.
void Deducer::forget(int x1, int y1, int x2, int y2, int keep)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, w_ - 1);
    y2 = std::min(y2, h_ - 1);
    // The cells whose shown neighbours may change: the rectangle and a cell around it.
    const int ex1 = std::max(x1 - 1, 0);
    const int ey1 = std::max(y1 - 1, 0);
    const int ex2 = std::min(x2 + 1, w_ - 1);
    const int ey2 = std::min(y2 + 1, h_ - 1);
    const auto eachAround = [&](auto&& f) {
        for (int y = ey1; y <= ey2; ++y) {
            for (int x = ex1; x <= ex2; ++x) {
                f(y * w_ + x);
            }
        }
    };
    // Frontier cells of the affected area are taken out of the count under the old knowledge and
    // added again under the new, so the rest of the board need not be looked at.
    eachAround([&](int cell) { frontierCount_ -= on_frontier(cell) ? 1 : 0; });
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const int cell = y * w_ + x;
            const auto c = static_cast<std::size_t>(cell);
            if (cell == keep || know_[c] == unknown) {
                continue;
            }
            // decide() took this mine off minesLeft_; forgetting it gives it back.
            if (know_[c] == mine) {
                ++minesLeft_;
            }
            shownCount_ -= know_[c] == shown ? 1 : 0;
            ++unknownCount_;
            know_[c] = unknown;
        }
    }
    // Runs only after the whole rectangle has been changed, since each count reads neighbours that
    // may be reset later in the loop above.
    eachAround([&](int cell) {
        int around = 0;
        each_neighbour(cell, [&](int n) { around += know_[static_cast<std::size_t>(n)] == shown ? 1 : 0; });
        shownAround_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(around);
        frontierCount_ += on_frontier(cell) ? 1 : 0;
    });
    // Every number around the rectangle counts its neighbours again.
    for (int y = std::max(y1 - 1, 0); y <= std::min(y2 + 1, h_ - 1); ++y) {
        for (int x = std::max(x1 - 1, 0); x <= std::min(x2 + 1, w_ - 1); ++x) {
            const int cell = y * w_ + x;
            if (know_[static_cast<std::size_t>(cell)] == shown) {
                recount(cell);
            }
        }
    }
}

void Deducer::constraint_cells(std::vector<int>& out) const
{
    // Collects, in index order, the numbers that still have undecided neighbours; a finished
    // number says nothing about any unknown cell.
    out.clear();
    for (std::size_t c = 0; c < know_.size(); ++c) {
        if (know_[c] == shown && open_[c] > 0) {
            out.push_back(static_cast<int>(c));
        }
    }
}

// Undecided cells around a number, as bits of the 7 x 7 frame centred on `a`, for the number
// at offset (ox, oy) from a.
std::uint64_t Deducer::open_mask(int a, int ox, int oy) const
{
    const int ax = a % w_;
    const int ay = a / w_;
    std::uint64_t mask = 0;
    for (int ey = -1; ey <= 1; ++ey) {
        for (int ex = -1; ex <= 1; ++ex) {
            if (ex == 0 && ey == 0) {
                continue;
            }
            const int x = ax + ox + ex;
            const int y = ay + oy + ey;
            // x and y are tested separately, because an x off the side would otherwise index a
            // cell of the next or previous row.
            if (x >= 0 && y >= 0 && x < w_ && y < h_ && know_[static_cast<std::size_t>(y * w_ + x)] == unknown) {
                // A cell at offset (dx, dy) from a gets bit (dy + 3) * 7 + dx + 3: a itself would
                // be bit 24, its right neighbour is bit 25. With ox and oy within -2..2 the
                // offsets stay within -3..3, so the bits run from 0 to 48. The frame hangs on a
                // alone, which lets masks of different numbers be compared directly.
                mask |= std::uint64_t{1} << ((oy + ey + 3) * 7 + ox + ex + 3);
            }
        }
    }
    return mask;
}

void Deducer::decide_mask(int a, std::uint64_t mask, Knowledge k)
{
    const int ax = a % w_;
    const int ay = a / w_;
    while (mask != 0) {
        const int bit = std::countr_zero(mask);
        // Clears the lowest set bit, the one just read.
        mask &= mask - 1;
        // The reverse of the bit numbering in open_mask(): bit 25 gives row 25 / 7 - 3 = 0 and
        // column 25 % 7 - 3 = 1, the cell to the right of a.
        const int cell = (ay + bit / 7 - 3) * w_ + ax + bit % 7 - 3;
        learn(cell, k);
    }
}

// Two numbers that share undecided cells: when the difference of their counts equals the
// cells only the first touches, those all hold mines and the cells only the second touches
// are all free. A number whose cells lie inside another's is the case with nothing only its own.
bool Deducer::pair_rule(int a)
{
    const int ax = a % w_;
    const int ay = a / w_;
    const std::uint64_t maskA = open_mask(a, 0, 0);
    const int needA = need_[static_cast<std::size_t>(a)];
    // Numbers more than two cells apart in either direction have no neighbour in common, so these
    // offsets reach every possible partner.
    for (int oy = -2; oy <= 2; ++oy) {
        for (int ox = -2; ox <= 2; ++ox) {
            const int bx = ax + ox;
            const int by = ay + oy;
            if ((ox == 0 && oy == 0) || bx < 0 || by < 0 || bx >= w_ || by >= h_) {
                continue;
            }
            const auto b = static_cast<std::size_t>(by * w_ + bx);
            if (know_[b] != shown || open_[b] == 0) {
                continue;
            }
            const std::uint64_t maskB = open_mask(a, ox, oy);
            if ((maskA & maskB) == 0) {
                continue;
            }
            const std::uint64_t onlyA = maskA & ~maskB;
            const std::uint64_t onlyB = maskB & ~maskA;
            // With the same cells on both sides there is nothing to decide. Going on would match 0
            // == 0 and return true without progress, and local_rules() would queue the number
            // again without end.
            if ((onlyA | onlyB) == 0) {
                continue;
            }
            // Say a needs 2 among p, q, r and b needs 1 among q, r, s. The difference is 1 and
            // only p is a's own, so p must be a mine and s free.
            const int diff = needA - need_[b];
            if (diff == std::popcount(onlyA)) {
                decide_mask(a, onlyA, mine);
                decide_mask(a, onlyB, safe);
                // Stops at the first hit: maskA and needA were read before the verdicts and no
                // longer describe the number.
                return true;
            }
            // The same rule with the roles exchanged. It also covers a lying inside b with equal
            // needs: the difference is 0, onlyA is empty, and the first test above frees b's own
            // cells.
            if (-diff == std::popcount(onlyB)) {
                decide_mask(a, onlyB, mine);
                decide_mask(a, onlyA, safe);
                return true;
            }
        }
    }
    return false;
}

bool Deducer::local_rules()
{
    // Takes the latest entry first and runs until no number has anything new to say, as each
    // verdict queues the numbers around it through decide(). A contradiction ends it with entries
    // still waiting.
    while (!queue_.empty() && !contradiction_) {
        const int a = queue_.back();
        queue_.pop_back();
        const auto c = static_cast<std::size_t>(a);
        // Cleared before the rules run, so that a verdict made below can queue this same number
        // again.
        queued_[c] = 0;
        if (know_[c] != shown) {
            continue;
        }
        const int need = need_[c];
        const int open = open_[c];
        // Either more mines are known around the number than it allows, or too few undecided cells
        // are left to hold the rest.
        if (need < 0 || need > open) {
            contradiction_ = true;
            break;
        }
        if (open == 0) {
            continue;
        }
        if (need == 0 || need == open) {
            each_neighbour(a, [&](int n) {
                if (know_[static_cast<std::size_t>(n)] == unknown) {
                    learn(n, need == 0 ? safe : mine);
                }
            });
            continue;
        }
        if (pair_rule(a)) {
            // A verdict on cells that only the other number touches does not reach a through
            // decide(). Queuing it here lets its remaining partners be tried. This ends, as every
            // success has decided at least one cell.
            touch(a);
        }
    }
    return !contradiction_;
}

void Deducer::next_stamp()
{
    // Raising the stamp forgets all earlier marks at once, without a sweep over the board. Only
    // when the counter wraps to 0 are the old stamps cleared, as they could otherwise match a
    // reused value.
    if (++stampNow_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stampNow_ = 1;
    }
}

// The group of `start`: the undecided cells reached from it through numbers that share them,
// in the order they are reached, and those numbers.
void Deducer::collect_group(int start, std::vector<int>& cells, std::vector<int>& numbers)
{
    cells.clear();
    numbers.clear();
    // All groups of a pass share one stamp, and it stays in place afterwards: group_rules() uses
    // it to skip numbers already gathered, weigh_mine_count() to tell group cells from untouched
    // ones.
    stamp_[static_cast<std::size_t>(start)] = stampNow_;
    numbers.push_back(start);
    // `numbers` is both the result and the queue of the search. It grows inside the loop, hence
    // the index; the number is handed to each_neighbour() by value, so a reallocation does no
    // harm.
    for (std::size_t q = 0; q < numbers.size(); ++q) {
        each_neighbour(numbers[q], [&](int cell) {
            const auto c = static_cast<std::size_t>(cell);
            if (know_[c] != unknown || stamp_[c] == stampNow_) {
                return;
            }
            stamp_[c] = stampNow_;
            cells.push_back(cell);
            each_neighbour(cell, [&](int n) {
                const auto nc = static_cast<std::size_t>(n);
                if (know_[nc] == shown && stamp_[nc] != stampNow_) {
                    stamp_[nc] = stampNow_;
                    numbers.push_back(n);
                }
            });
        });
    }
}

// The numbers within two cells of `a` and the undecided cells around them: a part of a group
// whose layouts include every layout of the whole, so what is certain in it is certain.
void Deducer::collect_window(int a, std::vector<int>& cells, std::vector<int>& numbers) const
{
    cells.clear();
    numbers.clear();
    const int ax = a % w_;
    const int ay = a / w_;
    // A local table rather than stamp_, whose marks belong to the groups of the running pass.
    // Numbers at most two cells from a have neighbours at most three away, so 7 x 7 entries are
    // enough.
    bool taken[49] = {};
    for (int oy = -2; oy <= 2; ++oy) {
        for (int ox = -2; ox <= 2; ++ox) {
            const int bx = ax + ox;
            const int by = ay + oy;
            if (bx < 0 || by < 0 || bx >= w_ || by >= h_) {
                continue;
            }
            const int b = by * w_ + bx;
            if (know_[static_cast<std::size_t>(b)] != shown || open_[static_cast<std::size_t>(b)] == 0) {
                continue;
            }
            numbers.push_back(b);
            // All undecided neighbours of each number taken are added, which is what enumerate()
            // requires of its input.
            each_neighbour(b, [&](int cell) {
                if (know_[static_cast<std::size_t>(cell)] != unknown) {
                    return;
                }
                const int bit = (cell / w_ - ay + 3) * 7 + cell % w_ - ax + 3;
                if (!taken[bit]) {
                    taken[bit] = true;
                    cells.push_back(cell);
                }
            });
        }
    }
}

// Every layout of mines on `cells` that fits `numbers` (whose undecided cells all lie in
// `cells`), by depth-first search in the cells' order. False when the budget ran out.
bool Deducer::enumerate(const std::vector<int>& cells, const std::vector<int>& numbers, std::int64_t budget,
                        bool perCount, Enumeration& out)
{
    const int n = static_cast<int>(cells.size());
    const int m = static_cast<int>(numbers.size());
    // Gives each cell its position in `cells`. A number with an undecided cell missing from the
    // list would read a stale entry here.
    for (int i = 0; i < n; ++i) {
        slot_[static_cast<std::size_t>(cells[static_cast<std::size_t>(i)])] = i;
    }
    std::vector<std::int8_t> need(static_cast<std::size_t>(m));
    std::vector<std::int8_t> left(static_cast<std::size_t>(m));
    // Eight places per cell, as no more than eight numbers can touch it: the numbers of cell i are
    // at i * 8 onwards, links[i] of them.
    std::vector<int> link(static_cast<std::size_t>(n) * 8);
    std::vector<std::uint8_t> links(static_cast<std::size_t>(n), 0);
    for (int j = 0; j < m; ++j) {
        const int number = numbers[static_cast<std::size_t>(j)];
        need[static_cast<std::size_t>(j)] = need_[static_cast<std::size_t>(number)];
        left[static_cast<std::size_t>(j)] = static_cast<std::int8_t>(open_[static_cast<std::size_t>(number)]);
        each_neighbour(number, [&](int cell) {
            if (know_[static_cast<std::size_t>(cell)] == unknown) {
                const auto i = static_cast<std::size_t>(slot_[static_cast<std::size_t>(cell)]);
                link[i * 8 + links[i]++] = j;
            }
        });
    }
    // A layout of n cells has 0 to n mines, so tables by mine count have n + 1 columns.
    const auto width = static_cast<std::size_t>(n) + 1;
    out.feasible.assign(width, 0);
    out.any.assign(static_cast<std::size_t>(n), 0);
    out.seen.assign(perCount ? static_cast<std::size_t>(n) * width : 0, 0);
    // No cells leave just one layout, the empty one with zero mines.
    if (n == 0) {
        out.feasible[0] = 1;
        return true;
    }
    // -1 is not tried yet, 0 free, 1 mine. At the top of the loop the cells before i are placed
    // and counted in need, left and mines, while cell i is not.
    std::vector<std::int8_t> value(static_cast<std::size_t>(n), -1);
    std::int64_t steps = 0;
    int mines = 0;
    const auto undo = [&](int i) {
        const auto iu = static_cast<std::size_t>(i);
        const int v = value[iu];
        for (int l = 0; l < links[iu]; ++l) {
            const auto j = static_cast<std::size_t>(link[iu * 8 + static_cast<std::size_t>(l)]);
            need[j] = static_cast<std::int8_t>(need[j] + v);
            ++left[j];
        }
        mines -= v;
    };
    int i = 0;
    while (i >= 0) {
        const auto iu = static_cast<std::size_t>(i);
        // Both values of this cell are done. The cell before it is still placed, so it is taken
        // back before its next value is tried.
        if (value[iu] == 1) {
            value[iu] = -1;
            --i;
            if (i >= 0) {
                undo(i);
            }
            continue;
        }
        const int v = ++value[iu];
        // The budget counts values tried, plus n / 16 for each whole layout recorded. On false,
        // `out` holds only part of the layouts and must not be used for verdicts.
        if (++steps > budget) {
            return false;
        }
        bool fits = true;
        for (int l = 0; l < links[iu] && fits; ++l) {
            const auto j = static_cast<std::size_t>(link[iu * 8 + static_cast<std::size_t>(l)]);
            // What the number still needs must fit into its cells after this one. With need 2 and
            // left 2, a free cell leaves 2 mines for 1 cell and is refused; a mine leaves 1 for 1
            // and fits.
            const int rest = need[j] - v;
            fits = rest >= 0 && rest <= left[j] - 1;
        }
        // Nothing has been placed yet, so the next round can try the other value without an undo.
        if (!fits) {
            continue;
        }
        for (int l = 0; l < links[iu]; ++l) {
            const auto j = static_cast<std::size_t>(link[iu * 8 + static_cast<std::size_t>(l)]);
            need[j] = static_cast<std::int8_t>(need[j] - v);
            --left[j];
        }
        mines += v;
        if (i + 1 < n) {
            ++i;
            continue;
        }
        // A whole layout: every number's count is met, as its last cell left nothing over.
        steps += n / 16;
        out.feasible[static_cast<std::size_t>(mines)] = 1;
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            // Bit 1 records the cell free in some layout, bit 2 a mine in some layout. A final 3
            // means both occur and the cell stays open.
            const std::uint8_t bit = value[c] != 0 ? 2 : 1;
            out.any[c] |= bit;
            if (perCount) {
                out.seen[c * width + static_cast<std::size_t>(mines)] |= bit;
            }
        }
        // Takes the last cell back so that the search goes on to the next layout.
        undo(i);
    }
    return true;
}

// Seen only free or only as a mine, a cell is certain; 3 gives no verdict. 0 means that no layout
// exists for it, so the knowledge contradicts itself.
void Deducer::judge_cell(int cell, std::uint8_t seen, std::vector<Verdict>& verdicts)
{
    if (seen == 1) {
        verdicts.push_back({cell, safe});
    } else if (seen == 2) {
        verdicts.push_back({cell, mine});
    } else if (seen == 0) {
        contradiction_ = true;
    }
}

// The mines left must lie in the groups and the cells no number touches: a total T for the
// groups fits when the remaining M - T fit those I cells. A group's count fits when some
// counts of the other groups make a total that fits; its cells are judged over the counts
// that fit, and the untouched cells over the totals that fit.
void Deducer::weigh_mine_count(const std::vector<Group>& groups, std::vector<Verdict>& verdicts)
{
    int frontier = 0;
    for (const Group& g : groups) {
        frontier += static_cast<int>(g.cells.size());
    }
    // The groups must cover every number with undecided cells, or touched cells would be counted
    // as interior. With 20 unknown cells, 12 of them in groups, and 10 mines left, the 8 others
    // hold at most 8, so the groups' total must lie between 2 and 10.
    const int interior = unknownCount_ - frontier;
    const int lo = minesLeft_ - interior;
    const int hi = minesLeft_;
    const auto size = static_cast<std::size_t>(frontier) + 1;
    // A group that was not enumerated is taken to allow every count from 0 to its size. That can
    // hide a conclusion but not create a wrong one.
    const auto countsOf = [](const Group& g) {
        return g.exact ? g.layouts.feasible : std::vector<std::uint8_t>(g.cells.size() + 1, 1);
    };
    int tMin = 0;
    int tMax = 0;
    for (const Group& g : groups) {
        const std::vector<std::uint8_t> counts = countsOf(g);
        // Finds the smallest and largest possible count: {0, 1, 1, 0} adds 1 to tMin and 2 to
        // tMax. Some entry is set in every list, as group_rules() stops before this on an exact
        // group without a layout.
        const auto first = std::find(counts.begin(), counts.end(), 1);
        const auto last = std::find(counts.rbegin(), counts.rend(), 1);
        tMin += static_cast<int>(first - counts.begin());
        tMax += static_cast<int>(counts.rend() - last) - 1;
    }
    std::vector<std::uint8_t> totals;
    std::vector<std::vector<std::uint8_t>> prefix;
    std::vector<std::vector<std::uint8_t>> suffix;
    // When every total the groups can make fits, the count rules nothing out within them.
    const bool wide = tMin >= lo && tMax <= hi;
    if (!wide) {
        prefix.assign(groups.size() + 1, std::vector<std::uint8_t>(size, 0));
        suffix.assign(groups.size() + 1, std::vector<std::uint8_t>(size, 0));
        prefix[0][0] = 1;
        suffix[groups.size()][0] = 1;
        // prefix[g] holds the totals that the groups before g can make, suffix[g] those of g and
        // the groups after it. The counts of all others around g are then prefix[g] combined with
        // suffix[g + 1].
        for (std::size_t g = 0; g < groups.size(); ++g) {
            add_sets(prefix[g], countsOf(groups[g]), prefix[g + 1]);
        }
        for (std::size_t g = groups.size(); g-- > 0;) {
            add_sets(suffix[g + 1], countsOf(groups[g]), suffix[g]);
        }
        totals = prefix[groups.size()];
    }
    const auto anyTotal = [&](int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, frontier);
        // Totals between tMin and tMax may have gaps, but here they do not matter: each range
        // asked for below starts at or under tMin or ends at or above tMax. If it overlaps the
        // span, it contains one of the two ends, and both can be reached.
        if (wide) {
            return std::max(from, tMin) <= std::min(to, tMax);
        }
        for (int t = from; t <= to; ++t) {
            if (totals[static_cast<std::size_t>(t)] != 0) {
                return true;
            }
        }
        return false;
    };
    if (!anyTotal(lo, hi)) {
        contradiction_ = true;
        return;
    }
    std::vector<int> below(size + 1);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        // There are no layouts to judge by; cells of such a group get their verdicts from the
        // windows in group_rules().
        if (!group.exact) {
            continue;
        }
        const int n = static_cast<int>(group.cells.size());
        std::vector<std::uint8_t> fits(static_cast<std::size_t>(n) + 1, 0);
        if (!wide) {
            // Counts of the other groups: a from those before, b from those after, with
            // lo <= a + b + k <= hi; `below` counts b's set bits for the range test.
            const std::vector<std::uint8_t>& after = suffix[g + 1];
            // below[t] is the number of reachable totals less than t, so a difference of two
            // entries tells whether any lies in a half-open range.
            for (std::size_t t = 0; t < size; ++t) {
                below[t + 1] = below[t] + after[t];
            }
        }
        for (int k = 0; k <= n; ++k) {
            if (group.layouts.feasible[static_cast<std::size_t>(k)] == 0) {
                continue;
            }
            if (wide) {
                fits[static_cast<std::size_t>(k)] = 1;
                continue;
            }
            const std::vector<std::uint8_t>& before = prefix[g];
            for (int a = 0; a < static_cast<int>(size) && fits[static_cast<std::size_t>(k)] == 0; ++a) {
                if (before[static_cast<std::size_t>(a)] == 0) {
                    continue;
                }
                // With lo 2, hi 5, k 1 and a 2, b may run from -1 to 2, which becomes the range
                // from 0 up to but not including 3. The clamp keeps both ends within the frontier
                // + 2 entries of `below`.
                const int from = std::clamp(lo - k - a, 0, frontier + 1);
                const int to = std::clamp(hi - k - a + 1, 0, frontier + 1);
                if (to > from && below[static_cast<std::size_t>(to)] > below[static_cast<std::size_t>(from)]) {
                    fits[static_cast<std::size_t>(k)] = 1;
                }
            }
        }
        const auto width = static_cast<std::size_t>(n) + 1;
        // Joins what was seen of the cell over the fitting counts only. A cell that is a mine in
        // some layouts can become certainly free when those layouts have counts that do not fit.
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            std::uint8_t seen = 0;
            for (std::size_t k = 0; k < width; ++k) {
                if (fits[k] != 0) {
                    seen |= group.layouts.seen[c * width + k];
                }
            }
            judge_cell(group.cells[c], seen, verdicts);
        }
    }
    if (interior > 0) {
        // An untouched cell holds a mine in some layout when a fitting total leaves one for
        // them (T <= M - 1), and is free in some layout when one leaves a cell free (T >= lo + 1).
        const bool canMine = anyTotal(lo, std::min(hi, minesLeft_ - 1));
        const bool canFree = anyTotal(lo + 1, hi);
        // The board is scanned only when one of the two is ruled out. With 3 mines left and groups
        // that can only total 3, no mine remains for the untouched cells, and all are judged free.
        if (!canMine || !canFree) {
            const std::uint8_t seen = (canMine ? 2 : 0) | (canFree ? 1 : 0);
            for (std::size_t c = 0; c < know_.size(); ++c) {
                if (know_[c] == unknown && stamp_[c] != stampNow_) {
                    judge_cell(static_cast<int>(c), seen, verdicts);
                }
            }
        }
    }
}

// Enumerates the groups of all numbers, or only of those touched since the last pass, and learns
// what is certain. True means no contradiction was met, not that something was learned.
bool Deducer::group_rules(const SolveLimits& limits, bool all)
{
    if (contradiction_) {
        return false;
    }
    std::vector<int> starts;
    if (all) {
        constraint_cells(starts);
    } else {
        for (const int c : dirtyList_) {
            if (know_[static_cast<std::size_t>(c)] == shown && open_[static_cast<std::size_t>(c)] > 0) {
                starts.push_back(c);
            }
        }
    }
    // The flags are cleared before any verdict is given, so numbers touched by this pass's own
    // verdicts are listed for the next one.
    for (const int c : dirtyList_) {
        dirty_[static_cast<std::size_t>(c)] = 0;
    }
    dirtyList_.clear();

    std::vector<Group> groups;
    std::vector<int> numbers;
    std::vector<int> windowCells;
    std::vector<int> windowNumbers;
    Enumeration window;
    // Verdicts are gathered first and given at the end, so every enumeration of this pass
    // reads the same knowledge.
    std::vector<Verdict> verdicts;
    const auto judge = [&](int cell, std::uint8_t seen) { judge_cell(cell, seen, verdicts); };
    // The count needs every group on the board: a pass over the touched numbers alone would take
    // the cells of the other groups for untouched ones.
    const bool weighCount = all && limits.useMineCount;

    next_stamp();
    // slot_ of a number: the group it joined in this pass.
    for (const int s : starts) {
        const auto su = static_cast<std::size_t>(s);
        // Several starts often belong to one group; only the first of them collects and enumerates
        // it.
        if (stamp_[su] != stampNow_) {
            Group group;
            collect_group(s, group.cells, numbers);
            const int id = static_cast<int>(groups.size());
            for (const int number : numbers) {
                slot_[static_cast<std::size_t>(number)] = id;
            }
            const bool small = static_cast<int>(group.cells.size()) <= limits.exactGroupCells;
            // enumerate() keeps its own slot_ entries on the cells, which are never numbers.
            group.exact = small && enumerate(group.cells, numbers, limits.searchNodes, weighCount, group.layouts);
            if (group.exact) {
                // The numbers of this group cannot all be met, whatever the rest of the board
                // holds.
                if (std::none_of(group.layouts.feasible.begin(), group.layouts.feasible.end(),
                                 [](std::uint8_t f) { return f != 0; })) {
                    contradiction_ = true;
                    return false;
                }
                // When the count is weighed, weigh_mine_count() judges these cells instead, over
                // the fitting counts only.
                if (!weighCount) {
                    for (std::size_t c = 0; c < group.cells.size(); ++c) {
                        judge(group.cells[c], group.layouts.any[c]);
                    }
                }
            } else {
                // The group was too large or ran out of budget, so windows stand in for it and may
                // miss something that follows from the whole.
                complete_ = false;
            }
            groups.push_back(std::move(group));
        }
        // Looked up again in `groups`, because the local one has been moved from and an earlier
        // start may have brought the group in.
        const Group& group = groups[static_cast<std::size_t>(slot_[su])];
        if (!group.exact) {
            collect_window(s, windowCells, windowNumbers);
            // An unfinished search is dropped: a cell that looks certain in the layouts found so
            // far may differ in one not reached.
            if (enumerate(windowCells, windowNumbers, windowNodes, false, window)) {
                for (std::size_t c = 0; c < windowCells.size(); ++c) {
                    judge(windowCells[c], window.any[c]);
                }
            }
        }
    }

    if (weighCount) {
        weigh_mine_count(groups, verdicts);
    }
    if (contradiction_) {
        return false;
    }
    // Overlapping windows can name a cell more than once. learn() lists it the first time, and
    // opposite verdicts end as a contradiction in decide().
    for (const auto& [cell, k] : verdicts) {
        learn(cell, k);
    }
    return !contradiction_;
}

} // namespace vornisk

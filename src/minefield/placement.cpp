// First-press mine placement: the pressed cell and, room permitting, its 5 x 5 block stay free.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/log.hpp"
#include "core/random.hpp"
#include "minefield/byte_words.hpp"
#include "minefield/grid_control.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
// Uniform cell indices. The draw is the slowest part of a placement, so while the square of
// the cell count fits the draw's range, one draw gives two independent indices.
class CellPicker {
public:
    explicit CellPicker(int cells) : cells_(cells), paired_(cells > 0 && cells <= 46340) {}
    int next()
    {
        if (!paired_) {
            return random_irange(0, cells_ - 1);
        }
        if (spare_ >= 0) {
            return std::exchange(spare_, -1);
        }
        const int draw = random_irange(0, cells_ * cells_ - 1);
        spare_ = draw % cells_;
        return draw / cells_;
    }

private:
    int cells_;
    bool paired_;
    int spare_ = -1;
};

// The mines of a placement at one bit a cell, in the order of the grid's values. A placement's
// picks land all over the board: at a byte a cell a huge board's grid falls out of the core's
// cache, at a bit it stays there (a 2000 x 2000 board takes 500 KB).
class MineBits {
public:
    explicit MineBits(std::size_t cells) : words_((cells + 63) / 64, 0), cells_(cells) {}

    bool test(std::size_t k) const { return ((words_[k / 64] >> (k % 64)) & 1) != 0; }
    // Sets cell k; 1 when it was not set yet, else 0. No branch: a pick that finds a mine
    // already there is not to be foreseen.
    int set_new(std::size_t k)
    {
        std::uint64_t& w = words_[k / 64];
        const auto was = static_cast<int>((w >> (k % 64)) & 1);
        w |= bit(k);
        return 1 - was;
    }
    void set(std::size_t k) { words_[k / 64] |= bit(k); }
    void reset(std::size_t k) { words_[k / 64] &= ~bit(k); }
    void clear() { std::fill(words_.begin(), words_.end(), 0); }
    // Every cell flipped; the bits past the last cell stay 0.
    void flip()
    {
        for (std::uint64_t& w : words_) {
            w = ~w;
        }
        if (cells_ % 64 != 0) {
            words_.back() &= bit(cells_) - 1;
        }
    }
    std::size_t cells() const { return cells_; }
    const std::vector<std::uint64_t>& words() const { return words_; }
    std::vector<std::uint64_t>& words() { return words_; }

    void read(const std::vector<std::uint8_t>& bytes)
    {
        clear();
        for (std::size_t k = 0; k < cells_; ++k) {
            if (bytes[k] != 0) {
                set(k);
            }
        }
    }
    // One byte a cell, 1 for a mine: eight bytes at a time where the word's bytes are the
    // cells in order.
    void write(std::vector<std::uint8_t>& bytes) const
    {
        using namespace byte_words;
        std::uint8_t* out = bytes.data();
        std::size_t k = 0;
        if constexpr (packed) {
            for (; k + 64 <= cells_; k += 64) {
                const std::uint64_t w = words_[k / 64];
                if (w == 0) {
                    std::memset(out + k, 0, 64);
                    continue;
                }
                for (std::size_t b = 0; b < 8; ++b) {
                    store8(out + k + 8 * b, spread8(static_cast<std::uint8_t>(w >> (8 * b))));
                }
            }
        }
        for (; k < cells_; ++k) {
            out[k] = test(k) ? 1 : 0;
        }
    }

private:
    static std::uint64_t bit(std::size_t k) { return std::uint64_t{1} << (k % 64); }
    // The eight bits of `b` as eight bytes of 0 or 1, the lowest bit in the lowest byte.
    static std::uint64_t spread8(std::uint8_t b)
    {
        std::uint64_t x = b;
        x = (x | (x << 28)) & 0x0000000F0000000FULL;
        x = (x | (x << 14)) & 0x0003000300030003ULL;
        return (x | (x << 7)) & 0x0101010101010101ULL;
    }

    std::vector<std::uint64_t> words_;
    std::size_t cells_;
};

// The random placement of n mines into `bits`, whose cells hold what the board holds.
void place_random_mines(MineBits& bits, int n)
{
    const int cells = static_cast<int>(bits.cells());
    // Above half the cells the free cells are placed instead, so no pick ever has to look
    // for one of fewer than half the cells.
    const bool inverted = static_cast<double>(n) / cells > 0.5;
    int count = inverted ? cells - n : n;
    // A uniform cell index is the same choice as its column and row drawn apart.
    CellPicker picker(cells);
    while (count > 0) {
        count -= bits.set_new(static_cast<std::size_t>(picker.next()));
    }
    if (inverted) {
        bits.flip();
    }
}
} // namespace

void scr_grid_place_random_mines(oGridControl& g, int n)
{
    MineBits bits(g.mineGrid.size());
    bits.read(g.mineGrid.values());
    place_random_mines(bits, n);
    bits.write(g.mineGrid.values());
}

namespace {
struct Block {
    int x1, y1, x2, y2;
    int cells() const { return (x2 - x1 + 1) * (y2 - y1 + 1); }
};

template <class F>
void for_each_in(const Block& b, F&& f)
{
    for (int x = b.x1; x <= b.x2; ++x) {
        for (int y = b.y1; y <= b.y2; ++y) {
            f(x, y);
        }
    }
}

// The board of a placement: its mines as bits, and where each cell lies.
struct Placing {
    int width;
    MineBits bits;

    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); }
    int block_mines(const Block& b) const
    {
        int n = 0;
        for_each_in(b, [&](int x, int y) { n += bits.test(index(x, y)) ? 1 : 0; });
        return n;
    }
    void set_block(const Block& b, bool mine)
    {
        for_each_in(b, [&](int x, int y) {
            if (mine) {
                bits.set(index(x, y));
            } else {
                bits.reset(index(x, y));
            }
        });
    }
};

// The cells without a mine outside the press block, in the order of the grid's values, as a
// list that is never written out: its entry i is found from a count per word of the board.
class FreeOutside {
public:
    FreeOutside(const Placing& p, const Block& b) : free_(p.bits.words())
    {
        // Free: neither a mine nor in the block, nor past the last cell.
        for (std::uint64_t& w : free_) {
            w = ~w;
        }
        if (p.bits.cells() % 64 != 0) {
            free_.back() &= (std::uint64_t{1} << (p.bits.cells() % 64)) - 1;
        }
        for_each_in(b, [&](int x, int y) {
            const std::size_t k = p.index(x, y);
            free_[k / 64] &= ~(std::uint64_t{1} << (k % 64));
        });
        before_.resize(free_.size() + 1);
        before_[0] = 0;
        for (std::size_t w = 0; w < free_.size(); ++w) {
            before_[w + 1] = before_[w] + static_cast<std::size_t>(std::popcount(free_[w]));
        }
    }
    std::size_t size() const { return before_.back(); }
    // The cell index of entry i (i < size()).
    std::size_t cell(std::size_t i) const
    {
        // The last word with fewer free cells before it than i + 1.
        const auto w = static_cast<std::size_t>(std::upper_bound(before_.begin(), before_.end(), i) - before_.begin()) - 1;
        std::uint64_t bits = free_[w];
        for (std::size_t skip = i - before_[w]; skip > 0; --skip) {
            bits &= bits - 1;
        }
        return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }

private:
    std::vector<std::uint64_t> free_;
    std::vector<std::size_t> before_;
};

// Moves the mines of the press block onto random free cells outside it; what finds no room
// goes back into the block, never onto the pressed cell unless every cell is a mine.
void relocate_from_block(Placing& p, const Block& b, int px, int py)
{
    // The free cells outside the block, row by row, shuffled: only the first k entries are
    // used, so only they are shuffled into place, the same uniform choice as a whole shuffle
    // with a draw per mine moved. The few entries the swaps move are kept aside.
    const FreeOutside outside(p, b);
    std::vector<std::pair<std::size_t, std::size_t>> moved;
    const auto entry = [&](std::size_t i) {
        for (const auto& [at, cell] : moved) {
            if (at == i) {
                return cell;
            }
        }
        return outside.cell(i);
    };
    const auto put = [&](std::size_t i, std::size_t cell) {
        for (auto& [at, c] : moved) {
            if (at == i) {
                c = cell;
                return;
            }
        }
        moved.emplace_back(i, cell);
    };
    int k = p.block_mines(b);
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < outside.size() && k > 0; ++i) {
        const auto j = static_cast<std::size_t>(random_irange(static_cast<int>(i), static_cast<int>(outside.size() - 1)));
        const std::size_t atI = entry(i);
        const std::size_t atJ = entry(j);
        put(j, atI);
        chosen.push_back(atJ);
        --k;
    }
    // Set once the draws are made: the list is the board as it was before any of them.
    for (const std::size_t cell : chosen) {
        p.bits.set(cell);
    }
    if (k == 0) {
        p.set_block(b, false);
        return;
    }
    if (k >= b.cells()) {
        p.set_block(b, true);
        return;
    }
    p.set_block(b, false);
    // One line for the whole refill: a line per mine put back floods the log on a crowded board.
    log("Put back ", k, " mines inside the press block");
    while (k > 0) {
        const int x = random_irange(b.x1, b.x2);
        const int y = random_irange(b.y1, b.y2);
        if ((x != px || y != py) && !p.bits.test(p.index(x, y))) {
            p.bits.set(p.index(x, y));
            --k;
        }
    }
}
} // namespace

namespace {
// The counters and numbers of the mines now on the board.
void recount_placed(oGridControl& g)
{
    const auto& mines = g.mineGrid.values();
    const int placed = static_cast<int>(mines.size() - static_cast<std::size_t>(std::count(mines.begin(), mines.end(), 0)));
    g.minesLeft = placed;
    g.gridMines = placed;
    g.leftToClear = cells_of(g) - placed;
    scr_calculate_grid_near(g);
}
} // namespace

bool scr_grid_take_mines(oGridControl& g, const std::vector<std::uint8_t>& mines)
{
    if (mines.size() != g.mineGrid.values().size()) {
        log("A mine grid of ", mines.size(), " cells does not fit the board's ", g.mineGrid.values().size());
        return false;
    }
    std::transform(mines.begin(), mines.end(), g.mineGrid.values().begin(),
                   [](std::uint8_t m) { return static_cast<std::uint8_t>(m != 0 ? 1 : 0); });
    recount_placed(g);
    return true;
}

void scr_grid_mines_from_press(oGridControl& g, int px, int py)
{
    const Block block{std::max(px - 2, 0), std::max(py - 2, 0), std::min(px + 2, g.gridWidth - 1),
                      std::min(py + 2, g.gridHeight - 1)};
    const std::int64_t startUs = platform().clock->now_us();
    const int cells = cells_of(g);

    // Each placement starts from an empty board.
    Placing placing{g.gridWidth, MineBits(g.mineGrid.size())};
    bool relocate = true;
    if (g.gridMines < cells - 9) {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            placing.bits.clear();
            place_random_mines(placing.bits, g.gridMines);
            // The third placement is not tested: the relocation step frees its block.
            if (attempt < 3 && placing.block_mines(block) == 0) {
                relocate = false;
                break;
            }
        }
    } else {
        place_random_mines(placing.bits, g.gridMines);
    }
    if (relocate) {
        relocate_from_block(placing, block, px, py);
    }
    placing.bits.write(g.mineGrid.values());
    recount_placed(g);

    const double elapsedMs = static_cast<double>(platform().clock->now_us() - startUs) / 1000;
    log("Calculated the grid in ", elapsedMs, " ms");
}

} // namespace vornisk

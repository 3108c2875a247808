// An independent check for the solver and the no-guess generator: the certain cells of a
// position found by trying every layout of the covered cells next to a number, and a player
// that opens only such cells. It shares no code with the solver.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vornisk::test {

// Finds by plain enumeration which covered cells of a position must be free or must be mines, and
// plays whole boards with that knowledge. Cells are addressed by the flat index y * w + x.
// brute_clears turns the mine grid into numbers and opens the press, then alternates between
// brute_certain, which sees only the uncovered numbers and the mine total, and open_cell, which
// uncovers what was proved free. The search can double with each covered cell beside a number, so
// it suits small boards.
struct BruteCertain {
    std::vector<int> safe;
    std::vector<int> mines;
};

// cells: -1 covered (flags count as covered), 0..8 the number of an uncovered cell.
inline BruteCertain brute_certain(int w, int h, int totalMines, const std::vector<int>& cells)
{
    const int n = w * h;
    std::vector<int> frontier;
    std::vector<int> interior;
    // Neighbour lists are built once, because the search asks for them at every step. On a 3 by 3
    // board cell 0 gets 1, 3 and 4, and the centre gets eight.
    std::vector<std::vector<int>> around(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = c % w + dx;
                const int y = c / w + dy;
                if ((dx != 0 || dy != 0) && x >= 0 && y >= 0 && x < w && y < h) {
                    around[static_cast<std::size_t>(c)].push_back(y * w + x);
                }
            }
        }
    }
    const auto neighbours = [&](int c) -> const std::vector<int>& { return around[static_cast<std::size_t>(c)]; };
    for (int c = 0; c < n; ++c) {
        if (cells[static_cast<std::size_t>(c)] >= 0) {
            continue;
        }
        // Nothing tells covered cells beside no number apart, so only how many mines they share
        // matters, and they need no branch of their own in the search.
        bool touched = false;
        for (const int nb : neighbours(c)) {
            touched = touched || cells[static_cast<std::size_t>(nb)] >= 0;
        }
        (touched ? frontier : interior).push_back(c);
    }
    // 0 unassigned, 1 free, 2 mine
    std::vector<int> value(static_cast<std::size_t>(n), 0);
    std::vector<int> canMine(static_cast<std::size_t>(n), 0);
    std::vector<int> canFree(static_cast<std::size_t>(n), 0);
    const int interiorCount = static_cast<int>(interior.size());
    bool interiorMine = false;
    bool interiorFree = false;
    // Unassigned neighbours can still go either way, so a number fails only when its mines exceed
    // it or the open cells cannot make up the rest. A 2 with one mine and one open cell passes, as
    // 1 + 1 >= 2; once that cell is set free, 1 + 0 falls short.
    const auto numberStillPossible = [&](int number) {
        int mines = 0;
        int open = 0;
        for (const int nb : neighbours(number)) {
            mines += value[static_cast<std::size_t>(nb)] == 2 ? 1 : 0;
            open += cells[static_cast<std::size_t>(nb)] < 0 && value[static_cast<std::size_t>(nb)] == 0 ? 1 : 0;
        }
        const int want = cells[static_cast<std::size_t>(number)];
        return mines <= want && mines + open >= want;
    };
    const auto search = [&](auto&& self, std::size_t i, int mines) -> void {
        if (i == frontier.size()) {
            // Mines not placed beside numbers must fit in the interior. With 10 in total, 7 placed
            // and 2 interior cells, rest is 3 and the layout is impossible.
            const int rest = totalMines - mines;
            if (rest < 0 || rest > interiorCount) {
                return;
            }
            for (const int c : frontier) {
                (value[static_cast<std::size_t>(c)] == 2 ? canMine : canFree)[static_cast<std::size_t>(c)] = 1;
            }
            // Interior cells are interchangeable: one mine left over means that any of them can be
            // a mine, and one place left over means that any can be free.
            interiorMine = interiorMine || rest > 0;
            interiorFree = interiorFree || rest < interiorCount;
            return;
        }
        const int c = frontier[i];
        for (int v = 1; v <= 2; ++v) {
            value[static_cast<std::size_t>(c)] = v;
            bool ok = true;
            for (const int nb : neighbours(c)) {
                if (cells[static_cast<std::size_t>(nb)] >= 0 && !numberStillPossible(nb)) {
                    ok = false;
                    break;
                }
            }
            if (ok) {
                self(self, i + 1, mines + (v == 2 ? 1 : 0));
            }
        }
        // Back to unassigned before returning, or the checks of the caller's next branch would
        // still count this cell as a mine.
        value[static_cast<std::size_t>(c)] = 0;
    };
    search(search, 0, 0);
    BruteCertain out;
    for (const int c : frontier) {
        // Both marks are needed: when no layout fits at all, neither is set, and the cell must not
        // pass as certain.
        if (canMine[static_cast<std::size_t>(c)] == 0 && canFree[static_cast<std::size_t>(c)] != 0) {
            out.safe.push_back(c);
        }
        if (canFree[static_cast<std::size_t>(c)] == 0 && canMine[static_cast<std::size_t>(c)] != 0) {
            out.mines.push_back(c);
        }
    }
    for (const int c : interior) {
        if (!interiorMine && interiorFree) {
            out.safe.push_back(c);
        }
        if (!interiorFree && interiorMine) {
            out.mines.push_back(c);
        }
    }
    std::sort(out.safe.begin(), out.safe.end());
    std::sort(out.mines.begin(), out.mines.end());
    return out;
}

// Numbers of a mine grid.
inline std::vector<int> numbers_of(int w, int h, const std::vector<std::uint8_t>& mines)
{
    std::vector<int> near(static_cast<std::size_t>(w * h), 0);
    for (int c = 0; c < w * h; ++c) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = c % w + dx;
                const int y = c / w + dy;
                if ((dx != 0 || dy != 0) && x >= 0 && y >= 0 && x < w && y < h) {
                    near[static_cast<std::size_t>(c)] += mines[static_cast<std::size_t>(y * w + x)];
                }
            }
        }
    }
    return near;
}

// Uncovers a cell as the game does: an empty cell opens its neighbours, and so on.
inline void open_cell(int w, int h, const std::vector<int>& near, std::vector<int>& cells, int start)
{
    std::vector<int> todo{start};
    while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        // A cell can be queued by several empty neighbours, and the block below queues its own
        // centre again; skipping uncovered cells handles both and makes the loop end.
        if (cells[static_cast<std::size_t>(c)] >= 0) {
            continue;
        }
        cells[static_cast<std::size_t>(c)] = near[static_cast<std::size_t>(c)];
        if (near[static_cast<std::size_t>(c)] != 0) {
            continue;
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = c % w + dx;
                const int y = c / w + dy;
                if (x >= 0 && y >= 0 && x < w && y < h) {
                    todo.push_back(y * w + x);
                }
            }
        }
    }
}

// Plays from the press, opening every cell the brute force finds certain, until no safe cell
// is left (true) or none is certain (a guess would be needed: false).
inline bool brute_clears(int w, int h, const std::vector<std::uint8_t>& mines, int press)
{
    const std::vector<int> near = numbers_of(w, h, mines);
    std::vector<int> cells(static_cast<std::size_t>(w * h), -1);
    int total = 0;
    for (const std::uint8_t m : mines) {
        total += m;
    }
    open_cell(w, h, near, cells, press);
    for (;;) {
        int covered = 0;
        for (const int c : cells) {
            covered += c < 0 ? 1 : 0;
        }
        // After the press only cells proved free are opened, so once as many cells are covered as
        // there are mines, they are the mines. The press itself must be a free cell.
        if (covered == total) {
            return true;
        }
        const BruteCertain certain = brute_certain(w, h, total, cells);
        if (certain.safe.empty()) {
            return false;
        }
        // Cells proved free stay free while others open, so the whole batch is used before the
        // next search. Each round opens at least one covered cell, which bounds the loop.
        for (const int c : certain.safe) {
            open_cell(w, h, near, cells, c);
        }
    }
}

} // namespace vornisk::test

// The --generate report: per-board times (p50, p95, p99, max), boards that could not be made
// guess-free, and the mine density of the outer ring and of each 20 x 20 tile against the
// board's, averaged over the boards.
#include "app/generate_report.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ordinary_placer.hpp"
#include "core/thread_clock.hpp"
#include "minefield/no_guess_generator.hpp"

namespace vornisk {

namespace {
// Places run.count boards one after another, timing each placement on its own, then prints the
// figures as text lines. Each turn of the loop stops both clocks as soon as its placement returns,
// so the mine counting that follows stays out of the times. Mines are summed as totals over the
// counted boards and become densities only at the end, divided by boards and by cells. The
// percentiles need sorted lists with at least one time in them, so the run must ask for at least
// one board.
constexpr int tileSide = 20;

double percentile(const std::vector<double>& sorted, double p)
{
    // Nearest rank: the smallest time at or above which p of the boards lie.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    // The rank counts from 1, the index from 0: with 100 boards p50 is rank 50, index 49. With 10
    // boards p99 rounds up to rank 10, the same time as the maximum.
    return sorted[std::min(std::max(rank, std::size_t{1}), sorted.size()) - 1];
}

std::string milliseconds(double ms)
{
    char text[48];
    // Short times keep three decimals: 9.5 prints as 9.500 ms, 12.34 as 12.3 ms.
    std::snprintf(text, sizeof text, ms < 10 ? "%.3f ms" : "%.1f ms", ms);
    return text;
}

std::string against_mean(double density, double mean)
{
    char text[64];
    if (mean <= 0) {
        std::snprintf(text, sizeof text, "%.4f", density);
    } else {
        // The share is signed and relative to the mean: 0.25 against a mean of 0.2 prints 0.2500
        // +25.0 %. Without mines there is no mean to divide by, so the density stands alone.
        std::snprintf(text, sizeof text, "%.4f %+.1f %%", density, 100 * (density / mean - 1));
    }
    return text;
}
} // namespace

int run_generate_report(const GenerateRun& run, std::FILE* out)
{
    const int w = run.width;
    const int h = run.height;
    const int cells = w * h;
    // Rounded up, so a part tile at the right or bottom edge counts: a width of 30 gives 2 tiles,
    // the second 10 cells wide.
    const int tilesX = (w + tileSide - 1) / tileSide;
    const int tilesY = (h + tileSide - 1) / tileSide;
    std::vector<double> tileMines(static_cast<std::size_t>(tilesX * tilesY), 0);
    double ringMines = 0;
    double allMines = 0;
    int ringCells = 0;
    for (int c = 0; c < cells; ++c) {
        const int x = c % w;
        const int y = c / w;
        // One test for all four sides counts a corner once: 30 x 16 gives 88 cells. The mine count
        // below must use the same test.
        ringCells += x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 1 : 0;
    }
    // Wall time is what a player waits; the thread's CPU time is the work alone, apart from
    // what other programs on a busy machine took meanwhile.
    std::vector<double> times;
    std::vector<double> cpuTimes;
    int failures = 0;
    int spreadBoards = 0;
    long long tries = 0;
    long long moves = 0;
    const std::atomic<bool> cancel{false};
    std::unique_ptr<OrdinaryPlacer> ordinary;
    if (!run.noGuess) {
        // Built once, ahead of the clocks, so its setup is in no board's time.
        ordinary = std::make_unique<OrdinaryPlacer>(w, h, run.mines);
    }
    for (int i = 0; i < run.count; ++i) {
        const std::uint64_t seed = run.seed + static_cast<std::uint64_t>(i);
        std::vector<std::uint8_t> mines;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = thread_cpu_seconds();
        // Runs for failed boards too, so their times are part of the percentiles.
        const auto stopClocks = [&]() {
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            cpuTimes.push_back(1000 * (thread_cpu_seconds() - cpuStart));
        };
        if (run.noGuess) {
            NoGuessRequest request;
            request.width = w;
            request.height = h;
            request.mines = run.mines;
            request.pressX = w / 2;
            request.pressY = h / 2;
            request.seed = seed;
            // Counted from this board's own start, so a slow board takes no time from the next.
            request.deadline = start + noGuessPatience;
            NoGuessBoard board = generate_no_guess(request, cancel);
            stopClocks();
            // Added before the failure check: the averages divide by run.count, which includes the
            // failed boards.
            tries += board.tries;
            moves += board.moves;
            if (!board.certified) {
                ++failures;
                continue;
            }
            mines = std::move(board.mineGrid);
        } else {
            // Copies the placer's grid, and the clocks stop only after that copy.
            mines = ordinary->place(seed);
            stopClocks();
        }
        ++spreadBoards;
        for (int c = 0; c < cells; ++c) {
            const double m = mines[static_cast<std::size_t>(c)];
            const int x = c % w;
            const int y = c / w;
            allMines += m;
            // Tiles are stored row by row: on a board 30 wide, cell (25, 5) adds to index 0 * 2 +
            // 1 = 1.
            tileMines[static_cast<std::size_t>((y / tileSide) * tilesX + x / tileSide)] += m;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                ringMines += m;
            }
        }
    }
    // The two lists are sorted apart, so p95 and cpu-p95 may come from different boards.
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::fprintf(out, "boards %d\n", run.count);
    std::fprintf(out, "seeds %llu-%llu\n", static_cast<unsigned long long>(run.seed),
                 static_cast<unsigned long long>(run.seed + static_cast<std::uint64_t>(run.count) - 1));
    std::fprintf(out, "p50 %s\n", milliseconds(percentile(times, 0.50)).c_str());
    std::fprintf(out, "p95 %s\n", milliseconds(percentile(times, 0.95)).c_str());
    std::fprintf(out, "p99 %s\n", milliseconds(percentile(times, 0.99)).c_str());
    std::fprintf(out, "max %s\n", milliseconds(times.back()).c_str());
    std::fprintf(out, "cpu-p50 %s\n", milliseconds(percentile(cpuTimes, 0.50)).c_str());
    std::fprintf(out, "cpu-p95 %s\n", milliseconds(percentile(cpuTimes, 0.95)).c_str());
    std::fprintf(out, "cpu-p99 %s\n", milliseconds(percentile(cpuTimes, 0.99)).c_str());
    std::fprintf(out, "cpu-max %s\n", milliseconds(cpuTimes.back()).c_str());
    std::fprintf(out, "failures %d\n", failures);
    if (run.noGuess) {
        std::fprintf(out, "tries-per-board %.2f\n", static_cast<double>(tries) / run.count);
        std::fprintf(out, "moves-per-board %.1f\n", static_cast<double>(moves) / run.count);
    }
    // With every board failed there is nothing to average, and the densities below would divide by
    // zero.
    if (spreadBoards == 0) {
        return 0;
    }
    const double boards = spreadBoards;
    const double mean = allMines / boards / cells;
    std::fprintf(out, "density %.4f\n", mean);
    std::fprintf(out, "ring %s\n", against_mean(ringMines / boards / ringCells, mean).c_str());
    double worst = 0;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            // An edge tile is divided by the cells it really has; a full 400 would make it look
            // too sparse.
            const int tw = std::min(tileSide, w - tx * tileSide);
            const int th = std::min(tileSide, h - ty * tileSide);
            const double density = tileMines[static_cast<std::size_t>(ty * tilesX + tx)] / boards / (tw * th);
            if (mean > 0) {
                // Too few mines count like too many: with a mean of 0.2, tiles at 0.15 and 0.25
                // are both 25 % off.
                worst = std::max(worst, std::abs(density / mean - 1));
            }
            // A tile is named by its top left cell, not by its place among the tiles.
            std::fprintf(out, "tile %d,%d %s\n", tx * tileSide, ty * tileSide, against_mean(density, mean).c_str());
        }
    }
    std::fprintf(out, "worst-tile %.1f %%\n", 100 * worst);
    return 0;
}

} // namespace vornisk

// The board drawing on the null drawer: what the cell logic costs without a renderer. A
// full redraw of 200 x 200 cells during the loss wave and during the win wave beside the bare calls of as many
// pictures, a frame with nothing to redraw beside a frame that only copies the canvas, and a
// full redraw through a view ten cells wide.
#include <benchmark/benchmark.h>

#include "board_bench.hpp"
#include "counting_allocator.hpp"
#include "platform/null/null_platform.hpp"
#include "render/board_canvas.hpp"
#include "render/board_overlay.hpp"

namespace vornisk {
namespace {

struct Setup {
    NullPlatform platform;
    oGridControl* g = nullptr;

    Setup()
    {
        runtime().reset();
        global_reset();
        platform.install();
        g = &bench::start_big_board([this] { platform.run_frame(); });
    }
    ~Setup() { runtime().reset(); }
};

template <void (*EndWave)(oGridControl&)>
void BM_FullRedrawEndWave200x200(benchmark::State& state)
{
    Setup s;
    bench::view_whole_board(*s.g);
    EndWave(*s.g);
    // The first redraw of this view grows the buffers; the measured ones are warm.
    s.g->updateDrawing = 1;
    scr_board_draw(*s.g);
    std::size_t allocations = 0;
    for (auto _ : state) {
        s.g->updateDrawing = 1;
        const std::size_t before = heapAllocations;
        scr_board_draw(*s.g);
        allocations += heapAllocations - before;
    }
    state.counters["cells"] = s.g->drawnCellsFull;
    state.counters["calls"] = static_cast<double>(s.g->drawCalls);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_FullRedrawEndWave200x200<bench::lose_half_a_second_ago>)
    ->Name("BM_FullRedrawLossWave200x200")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedrawEndWave200x200<bench::win_a_second_ago>)
    ->Name("BM_FullRedrawWinWave200x200")
    ->Unit(benchmark::kMillisecond);

// The same number of drawing calls as that redraw, made bare: the drawing layer's own share.
void BM_BareCallsOfAFullRedraw(benchmark::State& state)
{
    Setup s;
    bench::view_whole_board(*s.g);
    bench::lose_half_a_second_ago(*s.g);
    s.g->updateDrawing = 1;
    scr_board_draw(*s.g);
    const std::int64_t calls = s.g->drawCalls;
    Draw& draw = s.platform.draw;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < calls; ++i) {
            draw.picture(Sprite::sSquare, 3, static_cast<double>(i % 1366), static_cast<double>(i % 768), 0.1, 0.1,
                         static_cast<double>(i % 90), global.solidColor, 1);
        }
    }
    state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_BareCallsOfAFullRedraw)->Unit(benchmark::kMillisecond);

// Board draw and overlay of a frame in which nothing changed.
void BM_UnchangedBoardFrame(benchmark::State& state)
{
    Setup s;
    bench::view_whole_board(*s.g);
    s.g->updateDrawing = 1;
    scr_board_draw(*s.g);
    std::size_t allocations = 0;
    int cells = 0;
    for (auto _ : state) {
        const std::size_t before = heapAllocations;
        scr_board_draw(*s.g);
        scr_board_overlay_draw(*s.g);
        allocations += heapAllocations - before;
        cells += s.g->drawnCellsFull + s.g->drawnCellsIncremental;
    }
    state.counters["cells"] = cells;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_UnchangedBoardFrame)->Unit(benchmark::kMicrosecond);

// The same frame without the board draw: the overlay alone, which copies the canvas.
void BM_CopyOnlyFrame(benchmark::State& state)
{
    Setup s;
    bench::view_whole_board(*s.g);
    s.g->updateDrawing = 1;
    scr_board_draw(*s.g);
    for (auto _ : state) {
        scr_board_overlay_draw(*s.g);
    }
}
BENCHMARK(BM_CopyOnlyFrame)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawTenCellView(benchmark::State& state)
{
    Setup s;
    bench::view_ten_cells(*s.g);
    for (auto _ : state) {
        s.g->updateDrawing = 1;
        scr_board_draw(*s.g);
    }
    state.counters["cells"] = s.g->drawnCellsFull;
}
BENCHMARK(BM_FullRedrawTenCellView)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vornisk

BENCHMARK_MAIN();

// The board drawing through the real SDL renderer on the offscreen driver: the batch of a
// full 200 x 200 redraw during the loss wave in turn with the same quads handed to SDL bare,
// beside bare batches of as many quads (a call a quad, and one run), a frame in which
// nothing changed beside one that only copies the canvas, and a ten-cell view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "app/frame_loop.hpp"
#include "board_bench.hpp"
#include "core/thread_clock.hpp"
#include "counting_allocator.hpp"
#include "paired_times.hpp"
#include "platform/null/null_platform.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "render/board_canvas.hpp"
#include "render/board_overlay.hpp"

namespace vornisk {
namespace {

struct Setup {
    SdlBackend backend;
    oGridControl* g = nullptr;

    Setup()
    {
        runtime().reset();
        global_reset();
        SdlOptions options;
        options.headless = true;
        options.windowWidth = 1366;
        options.windowHeight = 768;
        options.dataDir =
            (std::filesystem::temp_directory_path() / ("vornisk-bench-board-" + std::to_string(::getpid()))).string();
        std::string error;
        if (!backend.open(options, error)) {
            std::fprintf(stderr, "cannot open the headless backend: %s\n", error.c_str());
            std::exit(1);
        }
        platform_install(backend.facilities());
        g = &bench::start_big_board([this] { run_one_frame(backend); });
        backend.begin_frame();
    }
    ~Setup()
    {
        backend.end_frame();
        runtime().reset();
        backend.close();
    }
    // Shows the frame drawn so far and starts the next, outside the measured time.
    void next_frame(benchmark::State& state)
    {
        state.PauseTiming();
        backend.end_frame();
        backend.begin_frame();
        state.ResumeTiming();
    }
};

// Times one draw by the renderer in this thread's CPU time, less what the driver does with
// the finished batch: with SDL's batching the queued commands go to the GL driver when the
// target switches back to the screen, and on this machine class that driver transforms
// every vertex in software on the calling thread. "with_driver_ms" is the whole time, the
// driver's share included; "submit_ms" the part of the time (wall clock) SDL took to copy
// the batch into its queue. The rasteriser threads' work is in neither.
struct BatchTimer {
    SdlRenderer& renderer;
    double wholeSeconds = 0;
    double submitSeconds = 0;
    std::int64_t iterations = 0;

    // Returns the seconds of `body` less the driver's share.
    template <class Body>
    double run(Body&& body)
    {
        const double switchBefore = renderer.target_switch_seconds();
        const double submitBefore = renderer.submit_seconds();
        const double start = thread_cpu_seconds();
        body();
        const double whole = thread_cpu_seconds() - start;
        const double driver = renderer.target_switch_seconds() - switchBefore;
        wholeSeconds += whole;
        submitSeconds += renderer.submit_seconds() - submitBefore;
        ++iterations;
        return std::max(0.0, whole - driver);
    }
    void report(benchmark::State& state) const
    {
        const double perIteration = iterations > 0 ? 1000 / static_cast<double>(iterations) : 0;
        state.counters["with_driver_ms"] = wholeSeconds * perIteration;
        state.counters["submit_ms"] = submitSeconds * perIteration;
    }
};

// The quads as a plain program keeps them, four corners each (top left, top right, bottom
// right, bottom left), from the two triangles a quad the renderer hands SDL.
std::vector<QuadVertex> quad_corners(const std::vector<QuadVertex>& triangles)
{
    std::vector<QuadVertex> corners;
    corners.reserve(triangles.size() / quadVertices * 4);
    for (std::size_t v = 0; v + quadVertices <= triangles.size(); v += quadVertices) {
        corners.insert(corners.end(), {triangles[v], triangles[v + 1], triangles[v + 2], triangles[v + 5]});
    }
    return corners;
}

// The indices that make `quads` quads of four corners two triangles each.
std::vector<int> quad_indices(std::size_t quads)
{
    std::vector<int> indices;
    indices.reserve(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const int v = static_cast<int>(q * 4);
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    return indices;
}

// The batch of a full redraw (the cells drawn through the renderer into quads and handed to
// SDL) in turn with its plain reference: the very quads of that redraw, made before the
// timing, handed to SDL as four corners a quad and an index list, in one SDL_RenderGeometry
// call into the same canvas. The driver's work on either batch and the rasterising are left
// out; "ratio" is the redraw's time over the reference's, the median of the pairs.
void BM_SdlFullRedrawLossWave200x200(benchmark::State& state)
{
    Setup s;
    bench::view_whole_board(*s.g);
    bench::lose_half_a_second_ago(*s.g);
    SdlRenderer& renderer = s.backend.renderer();
    // The first redraw at this size makes the numbers' glyphs and grows the buffers; the
    // measured ones are warm.
    s.g->updateDrawing = 1;
    scr_board_draw(*s.g);
    renderer.flush();
    s.backend.end_frame();
    s.backend.begin_frame();
    std::vector<SdlRenderer::SentBatch> sent;
    renderer.keep_sent_batches(&sent);
    s.g->updateDrawing = 1;
    scr_board_draw(*s.g);
    renderer.flush();
    renderer.keep_sent_batches(nullptr);
    // The batch may have gone to SDL in parts; the reference hands it over whole.
    SdlRenderer::SentBatch plain = sent.front();
    for (std::size_t i = 1; i < sent.size(); ++i) {
        if (sent[i].texture != plain.texture || sent[i].mode != plain.mode) {
            state.SkipWithError("the redraw did not go to SDL as one batch");
            return;
        }
        plain.vertices.insert(plain.vertices.end(), sent[i].vertices.begin(), sent[i].vertices.end());
    }
    plain.vertices = quad_corners(plain.vertices);
    const std::vector<int> indices = quad_indices(plain.vertices.size() / 4);
    Draw& draw = s.backend;
    const auto canvas = static_cast<CanvasId>(s.g->surf);
    BatchTimer gameTimer{renderer};
    BatchTimer plainTimer{renderer};
    bench::PairedTimes times;
    std::size_t allocations = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        s.g->updateDrawing = 1;
        const std::size_t before = heapAllocations;
        const std::int64_t callsBefore = s.backend.draw_calls();
        const double game = gameTimer.run([&] {
            scr_board_draw(*s.g);
            renderer.flush();
        });
        calls = s.backend.draw_calls() - callsBefore;
        allocations += heapAllocations - before;
        s.next_frame(state);
        const double bare = plainTimer.run([&] {
            draw.set_target(canvas);
            SDL_SetTextureBlendMode(plain.texture, plain.mode);
            SDL_RenderGeometry(renderer.sdl_renderer(), plain.texture, sdl_vertices(plain.vertices.data()),
                               static_cast<int>(plain.vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
            draw.set_target(noCanvas);
        });
        s.next_frame(state);
        state.SetIterationTime(game);
        times.add(game, bare);
    }
    gameTimer.report(state);
    times.report(state);
    state.counters["cells"] = s.g->drawnCellsFull;
    state.counters["quads"] = static_cast<double>(plain.vertices.size() / 4);
    state.counters["draw_calls"] = static_cast<double>(calls);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SdlFullRedrawLossWave200x200)->Unit(benchmark::kMillisecond)->UseManualTime();

// The pictures and numbers of one full redraw, counted on a recording null drawer.
std::int64_t quads_of_full_redraw(oGridControl& g)
{
    const Platform real = platform();
    NullDraw counter;
    counter.recording = true;
    Platform counting = real;
    counting.draw = &counter;
    platform_install(counting);
    const std::int64_t canvas = g.surf;
    g.surf = -1;
    g.updateDrawing = 1;
    scr_board_draw(g);
    g.surf = canvas;
    platform_install(real);
    return static_cast<std::int64_t>(counter.recorded(DrawCall::Kind::picture).size() +
                                     counter.recorded(DrawCall::Kind::text).size());
}

// As many quads as that redraw draws pictures and numbers, bare, into the same canvas:
// `make_drawing(quads)`, called before the timing starts, gives what draws them.
template <class MakeDrawing>
void bare_batch_of_a_full_redraw(benchmark::State& state, MakeDrawing&& make_drawing)
{
    Setup s;
    bench::view_whole_board(*s.g);
    bench::lose_half_a_second_ago(*s.g);
    const std::int64_t quads = quads_of_full_redraw(*s.g);
    Draw& draw = s.backend;
    const auto canvas = static_cast<CanvasId>(s.g->surf);
    const auto draw_quads = make_drawing(quads);
    BatchTimer timer{s.backend.renderer()};
    for (auto _ : state) {
        state.SetIterationTime(timer.run([&] {
            draw.set_target(canvas);
            draw_quads(draw);
            draw.set_target(noCanvas);
            s.backend.renderer().flush();
        }));
        s.next_frame(state);
    }
    timer.report(state);
    state.counters["quads"] = static_cast<double>(quads);
}

// One picture() call a quad, turned.
void BM_SdlBareBatchOfAFullRedraw(benchmark::State& state)
{
    bare_batch_of_a_full_redraw(state, [](std::int64_t quads) {
        return [quads](Draw& draw) {
            for (std::int64_t i = 0; i < quads; ++i) {
                draw.picture(Sprite::sSquare, 3, static_cast<double>(i % 1366), static_cast<double>(i % 768), 0.1,
                             0.1, static_cast<double>(i % 90), global.solidColor, 1);
            }
        };
    });
}
BENCHMARK(BM_SdlBareBatchOfAFullRedraw)->Unit(benchmark::kMillisecond)->UseManualTime();

// One run of unturned pictures, the way the board hands its layers over, made before the
// timing starts: the drawing layer's own share of a full redraw.
void BM_SdlBareRunOfAFullRedraw(benchmark::State& state)
{
    bare_batch_of_a_full_redraw(state, [](std::int64_t quads) {
        std::vector<PictureItem> items;
        for (std::int64_t i = 0; i < quads; ++i) {
            items.push_back(PictureItem{static_cast<float>(i % 1366), static_cast<float>(i % 768), 0.1F, 0.1F, 0, 1, 3,
                                        Sprite::sSquare, global.solidColor});
        }
        return [items = std::move(items)](Draw& draw) { draw.pictures(items); };
    });
}
BENCHMARK(BM_SdlBareRunOfAFullRedraw)->Unit(benchmark::kMillisecond)->UseManualTime();

// A whole frame shown, with nothing to redraw on the board, and the same frame without the
// board draw: only the overlay with its copy of the canvas.
void unchanged_frame(benchmark::State& state, bool boardDraw)
{
    Setup s;
    bench::view_whole_board(*s.g);
    s.g->updateDrawing = 1;
    scr_board_draw(*s.g);
    int cells = 0;
    for (auto _ : state) {
        s.backend.begin_frame();
        if (boardDraw) {
            scr_board_draw(*s.g);
            cells += s.g->drawnCellsFull + s.g->drawnCellsIncremental;
        }
        scr_board_overlay_draw(*s.g);
        s.backend.end_frame();
    }
    state.counters["cells"] = cells;
}
void BM_SdlUnchangedFrame(benchmark::State& state)
{
    unchanged_frame(state, true);
}
BENCHMARK(BM_SdlUnchangedFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
void BM_SdlCopyOnlyFrame(benchmark::State& state)
{
    unchanged_frame(state, false);
}
BENCHMARK(BM_SdlCopyOnlyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SdlFullRedrawTenCellView(benchmark::State& state)
{
    Setup s;
    bench::view_ten_cells(*s.g);
    for (auto _ : state) {
        s.g->updateDrawing = 1;
        scr_board_draw(*s.g);
        s.backend.renderer().flush();
        s.next_frame(state);
    }
    state.counters["cells"] = s.g->drawnCellsFull;
}
BENCHMARK(BM_SdlFullRedrawTenCellView)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vornisk

BENCHMARK_MAIN();

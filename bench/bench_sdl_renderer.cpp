// The SDL renderer on the offscreen driver: building a batch of 120,000 rotated, tinted quads,
// the cell-number text path, start-up to the first frame beside a bare SDL program, and the
// memory of the atlases.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "counting_allocator.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/sdl_bare_frame.hpp"

namespace {

using namespace vornisk;

constexpr int width = 1366;
constexpr int height = 768;

std::string data_dir()
{
    return (std::filesystem::temp_directory_path() / ("vornisk-bench-" + std::to_string(::getpid()))).string();
}

SdlOptions headless_options()
{
    SdlOptions options;
    options.headless = true;
    options.windowWidth = width;
    options.windowHeight = height;
    options.dataDir = data_dir();
    return options;
}

// One backend for the drawing benchmarks, opened at the first use. The start-up benchmarks
// open and close SDL themselves, so they are registered (and run) before it exists.
SdlBackend& shared_backend()
{
    static SdlBackend backend;
    static bool opened = false;
    if (!opened) {
        std::string error;
        if (!backend.open(headless_options(), error)) {
            std::fprintf(stderr, "cannot open the headless backend: %s\n", error.c_str());
            std::exit(1);
        }
        opened = true;
        backend.begin_frame();
    }
    return backend;
}

// Start-up to the first frame shown and the next one begun: SDL, the window, the renderer, the
// fonts opened, one frame cleared and shown (straight to the window), and every picture made
// and packed (as the second frame begins).
void BM_StartupToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        SdlBackend backend;
        std::string error;
        if (!backend.open(headless_options(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        backend.begin_frame();
        backend.clear(color_hex(0xFFFFFF));
        backend.end_frame();
        backend.begin_frame();
        const SdlRenderer::Memory memory = backend.renderer().memory();
        const auto mib = [](std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
        state.counters["atlas_MiB"] = mib(memory.atlasTextures);
        state.counters["pictures_MiB"] = mib(memory.pictures);
        backend.end_frame();
        backend.close();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The same renderer opened by a bare SDL program that shows one cleared frame.
void BM_StartupBareSdl(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        if (!sdl_bare_first_frame(true, width, height, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_StartupBareSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// 120,000 board squares, each turned and tinted differently: the CPU work of building the
// batch, with SDL taking the vertices over into its queue (submit_ms, of the time). The GPU's
// drawing of the frame is left out of the time (on this machine class it is a software
// rasteriser).
void BM_BatchOf120kRotatedTintedQuads(benchmark::State& state)
{
    SdlBackend& backend = shared_backend();
    Draw& draw = backend;
    constexpr int quads = 120'000;
    std::int64_t calls = 0;
    std::size_t allocations = 0;
    const double submitBefore = backend.renderer().submit_seconds();
    for (auto _ : state) {
        const std::int64_t before = draw.draw_calls();
        const std::size_t allocationsBefore = heapAllocations;
        for (int i = 0; i < quads; ++i) {
            const auto shade = static_cast<std::uint8_t>(i & 0xFF);
            draw.picture(Sprite::sSquare, i & 3, static_cast<double>(i % width), static_cast<double>((i / width) % height),
                         0.1 + (i & 7) * 0.01, 0.1, static_cast<double>(i % 360), Color{shade, 128, 255}, 0.75);
        }
        backend.renderer().flush();
        calls = draw.draw_calls() - before;
        allocations = heapAllocations - allocationsBefore;
        state.PauseTiming();
        backend.end_frame();
        backend.begin_frame();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["submit_ms"] = (backend.renderer().submit_seconds() - submitBefore) * 1000 /
                                  static_cast<double>(state.iterations());
    state.counters["quads_per_s"] = benchmark::Counter(static_cast<double>(quads) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchOf120kRotatedTintedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full board redraw's numbers: one digit per cell, centred, at the level of detail's font.
void BM_CellNumbers(benchmark::State& state)
{
    SdlBackend& backend = shared_backend();
    Draw& draw = backend;
    draw.set_text_align(HAlign::center, VAlign::middle);
    const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    std::size_t allocations = 0;
    const std::int64_t rasterisedBefore = backend.renderer().glyphs_rasterised();
    for (auto _ : state) {
        const std::size_t allocationsBefore = heapAllocations;
        for (int i = 0; i < 10'000; ++i) {
            draw.text(Font::fMineTextMip1, (i % 100) * 13.0, (i / 100) * 7.0, digits[i & 7], 0.37, 0.37, 0,
                      color_hex(0x333333), 0.75);
        }
        backend.renderer().flush();
        allocations = heapAllocations - allocationsBefore;
        state.PauseTiming();
        backend.end_frame();
        backend.begin_frame();
        state.ResumeTiming();
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["rasterised"] = static_cast<double>(backend.renderer().glyphs_rasterised() - rasterisedBefore);
    // Seconds per number drawn.
    state.counters["per_number"] = benchmark::Counter(10'000.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CellNumbers)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Bytes of the atlas textures after text at many sizes filled it further than start-up does,
// and the share the pictures take (the atlas keeps no CPU copy).
void BM_AtlasMemory(benchmark::State& state)
{
    SdlBackend& backend = shared_backend();
    for (auto _ : state) {
        Draw& draw = backend;
        for (int f = 0; f < fontCount; ++f) {
            for (double scale : {0.5, 0.75, 1.0, 1.5}) {
                draw.text(static_cast<Font>(f), 10, 10, "0123456789 AGAIN Settings Always 5 Left Never", scale, scale, 0,
                          colorWhite, 1);
            }
        }
        backend.renderer().flush();
    }
    // The frame is shown, so the driver draws it now, not while the program's statics go.
    backend.end_frame();
    backend.begin_frame();
    const SdlRenderer::Memory memory = backend.renderer().memory();
    const auto mib = [](std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
    state.counters["atlas_MiB"] = mib(memory.atlasTextures);
    state.counters["pictures_MiB"] = mib(memory.pictures);
    state.counters["pages"] = memory.pages;
}
BENCHMARK(BM_AtlasMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

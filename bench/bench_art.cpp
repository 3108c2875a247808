// Start-up cost of the art: every frame of every picture made from its drawing code.
#include <benchmark/benchmark.h>

#include "art/art.hpp"

namespace {

using namespace vornisk;

void BM_AllPictures(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Starts again at zero on each pass, so the counter reports the pixel bytes of one full
        // set, not a sum that grows with the iteration count.
        bytes = 0;
        for (int s = 0; s < spriteCount; ++s) {
            const Sprite sprite = static_cast<Sprite>(s);
            for (int frame = 0; frame < sprite_info(sprite).frames; ++frame) {
                const Image image = art_render(sprite, frame);
                bytes += image.rgba.size();
                benchmark::DoNotOptimize(image.rgba.data());
            }
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AllPictures)->Unit(benchmark::kMillisecond);

// The time is for all frames of one sprite together, so a sprite with more frames costs more
// without being slower per frame.
void BM_OnePicture(benchmark::State& state)
{
    const Sprite sprite = static_cast<Sprite>(state.range(0));
    state.SetLabel(sprite_info(sprite).name);
    for (auto _ : state) {
        for (int frame = 0; frame < sprite_info(sprite).frames; ++frame) {
            benchmark::DoNotOptimize(art_render(sprite, frame).rgba.data());
        }
    }
}
// DenseRange includes both ends, hence the minus 1: 40 sprites would run as 0 to 39.
BENCHMARK(BM_OnePicture)->DenseRange(0, spriteCount - 1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

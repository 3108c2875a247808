// The synthesised sounds: audible, unclipped, click-free at both ends, repeatable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/sound_synth.hpp"

namespace vornisk {
namespace {

// Checks the synthesised samples directly, without an audio device: their level, length, ends and
// repeatability, and how the clearing sounds compare with each other. The peak found here bounds
// loudness from both sides, while energy_of ranks sounds by level and duration together. Samples
// are widened to int before abs, since -32768 has no positive 16-bit counterpart; an empty sound
// has peak 0.
int peak_of(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (const std::int16_t v : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

// A sum, not an average, so a longer sound at the same level scores higher. It is kept in double
// because a few full-scale squares, about 1.07e9 each, would overflow an int.
double energy_of(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    for (const std::int16_t v : samples) {
        sum += static_cast<double>(v) * v;
    }
    return sum;
}

TEST(SoundSynth, EverySoundIsShortAudibleUnclippedAndSilentAtBothEnds)
{
    for (const int rate : {22050, 44100, 48000}) {
        for (int id = 0; id < soundCount; ++id) {
            SCOPED_TRACE(testing::Message() << "id " << id << " at " << rate);
            const std::vector<std::int16_t> samples = synth_sound(id, rate);
            // More than 10 ms, which is 441 samples at 44100. It is an ASSERT because front() and
            // back() below need a sample to read.
            ASSERT_GT(samples.size(), static_cast<std::size_t>(rate / 100));
            EXPECT_LT(samples.size(), static_cast<std::size_t>(rate));
            const int peak = peak_of(samples);
            EXPECT_GT(peak, 32767 / 10);
            // Full scale would mean the wave was clipped.
            EXPECT_LT(peak, 32767);
            // An edge far from zero is an audible click when the sound starts or stops.
            EXPECT_LT(std::abs(samples.front()), 32767 / 200);
            EXPECT_LT(std::abs(samples.back()), 32767 / 200);
        }
    }
}

TEST(SoundSynth, IsRepeatableAndScalesItsLengthWithTheRate)
{
    for (int id = 0; id < soundCount; ++id) {
        SCOPED_TRACE(id);
        const std::vector<std::int16_t> full = synth_sound(id, 44100);
        EXPECT_EQ(synth_sound(id, 44100), full);
        const auto half = static_cast<double>(synth_sound(id, 22050).size());
        // Lengths are whole samples, so the ratio may miss one half slightly: 10000 samples at the
        // full rate allow 4900 to 5100 at half of it.
        EXPECT_NEAR(half / static_cast<double>(full.size()), 0.5, 0.01);
    }
}

TEST(SoundSynth, ClearingSoundsGrowWithTheCellsTheyStandFor)
{
    // One id per group size: 5 (one cell), 8 (two), 6 (three), 7 (four).
    const std::array<int, 4> bySize = {5, 8, 6, 7};
    for (std::size_t i = 0; i < bySize.size(); ++i) {
        // The position gives the size: id 6 stands at index 2, so it must report three cells.
        EXPECT_EQ(clearing_size(bySize[i]), static_cast<int>(i) + 1);
    }
    for (std::size_t i = 1; i < bySize.size(); ++i) {
        SCOPED_TRACE(bySize[i]);
        const std::vector<std::int16_t> smaller = synth_sound(bySize[i - 1], 44100);
        const std::vector<std::int16_t> larger = synth_sound(bySize[i], 44100);
        EXPECT_GT(larger.size(), smaller.size());
        EXPECT_GT(energy_of(larger), energy_of(smaller));
    }
    // The three two-cell sounds are variants, not copies.
    EXPECT_NE(synth_sound(8, 44100), synth_sound(9, 44100));
    EXPECT_NE(synth_sound(9, 44100), synth_sound(10, 44100));
}

TEST(SoundSynth, UnknownIdsAndRatesGiveNothing)
{
    EXPECT_TRUE(synth_sound(-1, 44100).empty());
    EXPECT_TRUE(synth_sound(soundCount, 44100).empty());
    // Id 0 is a valid sound, so here the rate alone makes the result empty.
    EXPECT_TRUE(synth_sound(0, 0).empty());
    EXPECT_TRUE(synth_sound(0, -8000).empty());
}

} // namespace
} // namespace vornisk

// OpenAL output heard through the loopback device: levels, pitch, the source pool, no device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/log.hpp"
#include "platform/recorder.hpp"
#include "platform/sdl/openal_audio.hpp"
#include "platform/sdl/sound_synth.hpp"

namespace vornisk {
namespace {

// Plays sounds through a loopback device that renders into memory, then measures the samples that
// come out. Most tests open their own device, start sounds with play and call listen, which both
// moves playback forward and returns the peak and length; a sound makes no progress between those
// calls. The last two tests need no loopback: one names a device that does not exist, the other
// pairs two recorders.
constexpr int rate = 44100;
// About three steps of a 16-bit sample (0.0001 * 32767 is 3.3), so rounding noise does not count
// as sound.
constexpr float silence = 1e-4f;

// Both stay zero when nothing audible came out. The length counts from the start of the render, so
// any quiet lead-in is part of it.
struct Heard {
    float peak = 0;
    // Frames up to and including the last one above silence.
    std::size_t length = 0;
};

// Renders `frames` frames and measures what came out.
Heard listen(OpenAlAudio& audio, int frames)
{
    const std::vector<float> out = audio.render(frames);
    Heard heard;
    for (std::size_t i = 0; i < out.size(); ++i) {
        heard.peak = std::max(heard.peak, std::abs(out[i]));
        // Each louder sample overwrites the length, so a quiet gap inside a sound does not end it.
        if (std::abs(out[i]) > silence) {
            heard.length = i + 1;
        }
    }
    return heard;
}

std::unique_ptr<OpenAlAudio> open_loopback()
{
    std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::loopback(rate);
    // An EXPECT does not stop the caller, so each test asserts the pointer again before using it.
    EXPECT_NE(audio, nullptr) << "the OpenAL library cannot render to memory";
    return audio;
}

TEST(OpenAlAudio, PlaysAtTheGainItIsGiven)
{
    auto audio = open_loopback();
    ASSERT_NE(audio, nullptr);
    // Half a second has to outlast sound 5, or its tail would leak into the next measurement.
    const int frames = rate / 2;
    EXPECT_LT(listen(*audio, frames).peak, silence);

    ASSERT_NE(audio->play(5, 1.0, std::nullopt), noSound);
    const Heard full = listen(*audio, frames);
    // A mono sound at the listener reaches the mono output at the level it was made at.
    const std::vector<std::int16_t> samples = synth_sound(5, rate);
    const auto madePeak = static_cast<float>(*std::max_element(samples.begin(), samples.end())) / 32767.0f;
    EXPECT_NEAR(full.peak, madePeak, madePeak * 0.1f);

    ASSERT_NE(audio->play(5, 0.2, std::nullopt), noSound);
    const Heard quiet = listen(*audio, frames);
    // Dividing by the full peak cancels the sound's own level: a gain of 0.2 must give a ratio
    // from 0.18 to 0.22.
    EXPECT_NEAR(quiet.peak / full.peak, 0.2, 0.02);

    ASSERT_NE(audio->play(5, 0.0, std::nullopt), noSound);
    EXPECT_LT(listen(*audio, frames).peak, silence);
}

TEST(OpenAlAudio, PitchTwoFinishesInAboutHalfTheTime)
{
    auto audio = open_loopback();
    ASSERT_NE(audio, nullptr);
    const int frames = rate / 2;
    audio->play(7, 1.0, std::nullopt);
    const Heard normal = listen(*audio, frames);
    audio->play(7, 1.0, 2.0);
    const Heard doubled = listen(*audio, frames);
    // Guards the division below against a sound that was never heard.
    ASSERT_GT(normal.length, 0u);
    EXPECT_NEAR(static_cast<double>(doubled.length) / static_cast<double>(normal.length), 0.5, 0.05);
    // The sound ends by itself: it plays once.
    EXPECT_LT(listen(*audio, frames).peak, silence);
}

TEST(OpenAlAudio, ReusesAStoppedSourceBeforeCuttingTheOldest)
{
    auto audio = open_loopback();
    ASSERT_NE(audio, nullptr);
    // The explosion outlasts the clicks by far.
    std::vector<SoundHandle> longOnes;
    // Fills all sources but one, which is left for the click.
    for (int i = 0; i < OpenAlAudio::sourceCount - 1; ++i) {
        longOnes.push_back(audio->play(4, 0.1, std::nullopt));
    }
    const SoundHandle click = audio->play(0, 0.1, std::nullopt);
    // A tenth of a second, 4410 frames, is enough for the click to end while the explosions go on.
    listen(*audio, rate / 10);
    EXPECT_FALSE(audio->is_playing(click));

    const SoundHandle intoTheStopped = audio->play(4, 0.1, std::nullopt);
    EXPECT_TRUE(audio->is_playing(intoTheStopped));
    EXPECT_TRUE(std::all_of(longOnes.begin(), longOnes.end(), [&](SoundHandle h) { return audio->is_playing(h); }));

    // Now every source is busy: the next play takes the oldest one's source.
    const SoundHandle cutting = audio->play(4, 0.1, std::nullopt);
    EXPECT_TRUE(audio->is_playing(cutting));
    EXPECT_FALSE(audio->is_playing(longOnes.front()));
    EXPECT_TRUE(audio->is_playing(longOnes[1]));
}

TEST(OpenAlAudio, ManyMorePlaysThanSourcesAllSucceedAndStillSound)
{
    auto audio = open_loopback();
    ASSERT_NE(audio, nullptr);
    SoundHandle last = noSound;
    for (int i = 0; i < OpenAlAudio::sourceCount * 5; ++i) {
        // Ids cycle through every sound and pitches run from 0.5 to 1.4.
        const SoundHandle handle = audio->play(i % soundCount, 0.05, 0.5 + 0.1 * (i % 10));
        ASSERT_NE(handle, noSound) << "play " << i;
        // Handles grow with each play, so a reused source never answers to an old handle.
        EXPECT_GT(handle, last);
        last = handle;
        if (i % 7 == 0) {
            listen(*audio, 256);
        }
    }
    EXPECT_GT(listen(*audio, rate / 10).peak, silence);
}

TEST(OpenAlAudio, OddArgumentsAreRefusedOrTamedNotPassedOn)
{
    auto audio = open_loopback();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->play(-1, 1.0, std::nullopt), noSound);
    EXPECT_EQ(audio->play(soundCount, 1.0, std::nullopt), noSound);
    // OpenAL rejects negative gains and non-positive pitches; they must not make a play fail.
    EXPECT_NE(audio->play(5, -1.0, std::nullopt), noSound);
    EXPECT_NE(audio->play(5, 1.0, 0.0), noSound);
    EXPECT_NE(audio->play(5, std::nan(""), std::nan("")), noSound);
    // Shows that at least one of the three accepted plays was audible, not which one.
    EXPECT_GT(listen(*audio, rate).length, 0u);
}

TEST(OpenAlAudio, WithoutADeviceItIsSilentAndSaysSoOnce)
{
    std::vector<std::string> lines;
    // Set before the device is opened, because opening it may already log.
    log_set_sink([&](const std::string& line) { lines.push_back(line); });
    {
        OpenAlAudio audio("Vornisk test: no such device");
        EXPECT_FALSE(audio.has_device());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(audio.play(i, 1.0, 1.5), noSound);
        }
        EXPECT_FALSE(audio.is_playing(0));
        EXPECT_TRUE(audio.render(64).empty());
    }
    // The sink holds a reference to lines, so it is removed before lines goes away.
    log_set_sink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No audio device"), std::string::npos);
}

TEST(PairedAudio, PlaysThroughBothAndAnswersWithTheRecordersHandle)
{
    RecordingAudio recorder;
    RecordingAudio player;
    // Puts the player one call ahead, so that the 0 expected below can only be the recorder's
    // first handle.
    player.play(0, 1.0, std::nullopt);
    PairedAudio paired(recorder, player);
    EXPECT_EQ(paired.play(3, 0.5, 1.2), 0);
    ASSERT_EQ(recorder.calls().size(), 1u);
    ASSERT_EQ(player.calls().size(), 2u);
    EXPECT_EQ(player.calls().back().id, 3);
    EXPECT_EQ(recorder.calls().back().pitch, 1.2);
}

} // namespace
} // namespace vornisk

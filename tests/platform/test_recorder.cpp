// The recorded sound calls as the headless dump lists them: the last 200, oldest first.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/recorder.hpp"

namespace vornisk {
namespace {

TEST(RecordingAudio, DumpsTheLastCallsWithGainAndPitchOrNull)
{
    RecordingAudio audio;
    for (int i = 0; i < 205; ++i) {
        audio.play(i % 11, 0.5, std::nullopt);
    }
    audio.play(4, 0.8, 1.03);
    nlohmann::json out;
    audio.dump(out);
    ASSERT_EQ(out.size(), RecordingAudio::kept);
    EXPECT_EQ(audio.total(), 206);
    // The oldest six fell off the front.
    EXPECT_EQ(out.front()["id"], 6 % 11);
    EXPECT_TRUE(out.front()["pitch"].is_null());
    EXPECT_EQ(out.back()["id"], 4);
    EXPECT_DOUBLE_EQ(out.back()["gain"].get<double>(), 0.8);
    EXPECT_DOUBLE_EQ(out.back()["pitch"].get<double>(), 1.03);
    EXPECT_TRUE(out.back().contains("frame"));
}

} // namespace
} // namespace vornisk

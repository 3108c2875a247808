// Audio and vibration that record every call instead of (or besides) making a sound:
// the headless and null backends use them, and the headless dump lists them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "platform/platform.hpp"

namespace vornisk {

struct SoundCall {
    std::int64_t frame = 0;
    int id = 0;
    double gain = 0;
    std::optional<double> pitch;
};

class RecordingAudio : public Audio {
public:
    static constexpr std::size_t kept = 200;

    SoundHandle play(int id, double gain, std::optional<double> pitch) override;

    // The last `kept` calls, oldest first, and the number of calls ever made.
    const std::deque<SoundCall>& calls() const { return calls_; }
    std::int64_t total() const { return total_; }
    void clear();
    void dump(nlohmann::json& out) const;

private:
    std::deque<SoundCall> calls_;
    std::int64_t total_ = 0;
};

class RecordingVibration : public Vibration {
public:
    void vibrate(int first, int second) override;
    int count() const { return count_; }
    int lastFirst = 0;
    int lastSecond = 0;
    void clear() { count_ = 0; }

private:
    int count_ = 0;
};

} // namespace vornisk

// Recording audio and vibration.
#include "platform/recorder.hpp"

#include <nlohmann/json.hpp>

#include "core/runtime.hpp"

namespace vornisk {

SoundHandle RecordingAudio::play(int id, double gain, std::optional<double> pitch)
{
    calls_.push_back(SoundCall{runtime().frame(), id, gain, pitch});
    // Each call adds one entry, so one pop is enough to hold the limit: the 201st call drops the
    // first.
    if (calls_.size() > kept) {
        calls_.pop_front();
    }
    // The handle is the count before this call, starting at 0. It keeps rising when old entries
    // are dropped, and starts over after clear().
    return total_++;
}

void RecordingAudio::clear()
{
    calls_.clear();
    total_ = 0;
}

void RecordingAudio::dump(nlohmann::json& out) const
{
    // Replaces whatever `out` held, and gives an empty array instead of null when nothing was
    // played.
    out = nlohmann::json::array();
    for (const SoundCall& call : calls_) {
        nlohmann::json entry = {{"frame", call.frame}, {"id", call.id}, {"gain", call.gain}};
        entry["pitch"] = call.pitch ? nlohmann::json(*call.pitch) : nlohmann::json(nullptr);
        out.push_back(std::move(entry));
    }
}

void RecordingVibration::vibrate(int first, int second)
{
    ++count_;
    lastFirst = first;
    lastSecond = second;
}

} // namespace vornisk

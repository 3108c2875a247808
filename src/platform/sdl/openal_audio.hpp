// Sound output through OpenAL: one buffer per sound, a fixed pool of sources.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace vornisk {

class OpenAlAudio final : public Audio {
public:
    static constexpr int sourceCount = 16;

    // Opens the named output device (empty: the system's default). Without a device every
    // play is silent; that is logged once here.
    explicit OpenAlAudio(const std::string& deviceName = "");
    // A device that renders on demand into memory (mono float samples at `rate`), faster
    // than real time; nullptr when the OpenAL library cannot render that way.
    static std::unique_ptr<OpenAlAudio> loopback(int rate);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // noSound when there is no device or the library refused the play.
    SoundHandle play(int id, double gain, std::optional<double> pitch) override;

    bool has_device() const;
    // True while the sound started as `handle` is still sounding on its source.
    bool is_playing(SoundHandle handle) const;
    // Loopback devices only: mixes and returns the next `frames` samples.
    std::vector<float> render(int frames);

private:
    struct State;
    struct Bare {};
    explicit OpenAlAudio(Bare);
    bool start(int rate);

    std::unique_ptr<State> state_;
};

// Forwards every play to a recorder and a player; the recorder's handle is returned, so the
// game sees the same handles with or without a sound card.
class PairedAudio final : public Audio {
public:
    PairedAudio(Audio& recorder, Audio& player) : recorder_(recorder), player_(player) {}
    SoundHandle play(int id, double gain, std::optional<double> pitch) override
    {
        player_.play(id, gain, pitch);
        return recorder_.play(id, gain, pitch);
    }

private:
    Audio& recorder_;
    Audio& player_;
};

} // namespace vornisk

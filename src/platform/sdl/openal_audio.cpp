// OpenAL output and the loopback renderer the tests listen through.
#include "platform/sdl/openal_audio.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <AL/al.h>
#include <AL/alc.h>
// The loopback device of the tests is OpenAL Soft's; the web's OpenAL has none.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Without this macro loopback() compiles to a plain nullptr return, so no loopback type or
// constant is needed.
#define VORNISK_OPENAL_LOOPBACK 1
#endif

#include "core/log.hpp"
#include "platform/sdl/sound_synth.hpp"

namespace vornisk {

namespace {
// Buffers are made at the device's rate so that pitch 1 plays without resampling.
constexpr int fallbackRate = 44100;
// OpenAL refuses a pitch of 0 and clamps large ones itself.
constexpr double minPitch = 1.0 / 64;
} // namespace

// Keeps the OpenAL types out of the header. Entry i of `sources` and entry i of `started` describe
// the same source and must change together.
struct OpenAlAudio::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    // Set only by loopback(), together with the flag above; render() tests the flag before calling
    // through this pointer.
    void (*renderSamples)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;
    std::array<ALuint, soundCount> buffers{};
    std::array<ALuint, sourceCount> sources{};
    // Per source: the handle of the sound it last started (noSound: none yet).
    std::array<SoundHandle, sourceCount> started{};
    // Rises by one per successful play and is never reused, so a smaller handle means an older
    // sound; play() relies on that to pick a source to take over.
    SoundHandle nextHandle = 0;
    // Limits the log to the first failed play of this device.
    bool reportedError = false;

    void make_current() const
    {
        // Tests may hold several devices; OpenAL has one current context per process.
        if (alcGetCurrentContext() != context) {
            alcMakeContextCurrent(context);
        }
    }
};

// Handle 0 is a real one, so the zeroed `started` array would make unused sources look as if they
// had played it; filling it with noSound prevents that.
OpenAlAudio::OpenAlAudio(Bare) : state_(std::make_unique<State>())
{
    state_->started.fill(noSound);
}

OpenAlAudio::OpenAlAudio(const std::string& deviceName) : OpenAlAudio(Bare{})
{
    state_->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (state_->device == nullptr) {
        log_player("No audio device: sounds are off");
        return;
    }
    // Stays 0 if the query writes nothing, and the fallback rate is then used below.
    ALCint rate = 0;
    alcGetIntegerv(state_->device, ALC_FREQUENCY, 1, &rate);
    state_->context = alcCreateContext(state_->device, nullptr);
    if (state_->context == nullptr || !start(rate > 0 ? rate : fallbackRate)) {
        log_player("No audio device: sounds are off (the device refused a context)");
    }
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::loopback(int rate)
{
#if !defined(VORNISK_OPENAL_LOOPBACK)
    (void)rate;
    return nullptr;
#else
    // These queries pass a null device because none is open yet: the extension belongs to the
    // library, not to a device.
    if (rate <= 0 || alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || renderSamples == nullptr) {
        return nullptr;
    }
    // Owned from here on, so each early return below runs the destructor, which releases whichever
    // of device and context exist. The constructor is private, which rules out make_unique.
    std::unique_ptr<OpenAlAudio> audio(new OpenAlAudio(Bare{}));
    State& s = *audio->state_;
    s.device = openLoopback(nullptr);
    if (s.device == nullptr) {
        return nullptr;
    }
    s.loopback = true;
    s.renderSamples = renderSamples;
    // Float output: 16-bit output would be dithered, which hides small levels in the tests.
    const std::array<ALCint, 9> attributes = {ALC_FREQUENCY,          rate, ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                              ALC_FORMAT_TYPE_SOFT,   ALC_FLOAT_SOFT, ALC_HRTF_SOFT, ALC_FALSE, 0};
    // The attributes fix the output to mono float at `rate`, the layout render() allocates for;
    // the final 0 ends the list.
    s.context = alcCreateContext(s.device, attributes.data());
    if (s.context == nullptr || !audio->start(rate)) {
        return nullptr;
    }
    return audio;
#endif
}

// Needs the context in place. Makes one buffer per sound id and the fixed pool of sources, all in
// this device's context.
bool OpenAlAudio::start(int rate)
{
    State& s = *state_;
    s.make_current();
    // Drops any older error. OpenAL holds the first error until it is read, so the single check at
    // the end covers every call in between.
    alGetError();
    alGenBuffers(soundCount, s.buffers.data());
    for (int id = 0; id < soundCount; ++id) {
        const std::vector<std::int16_t> samples = synth_sound(id, rate);
        // The size is in bytes: 1000 samples pass 2000. OpenAL copies the data, so the vector may
        // go at the end of each round.
        alBufferData(s.buffers[static_cast<std::size_t>(id)], AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), rate);
    }
    alGenSources(sourceCount, s.sources.data());
    for (const ALuint source : s.sources) {
        // Every sound is heard as if at the listener: no distance or panning.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    }
    if (alGetError() != AL_NO_ERROR) {
        return false;
    }
    return true;
}

// The order matters: a buffer still attached to a source cannot be deleted, a context should not
// be current when it is destroyed, and a device closes only after its contexts are gone. Both
// parts are guarded because setup can stop with a device but no context, or with neither.
OpenAlAudio::~OpenAlAudio()
{
    State& s = *state_;
    if (s.context != nullptr) {
        s.make_current();
        // One by one: the web's OpenAL fails on alSourceStopv (it passes ids for sources).
        for (const ALuint source : s.sources) {
            alSourceStop(source);
        }
        alDeleteSources(sourceCount, s.sources.data());
        alDeleteBuffers(soundCount, s.buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device != nullptr) {
        alcCloseDevice(s.device);
    }
}

bool OpenAlAudio::has_device() const
{
    return state_->context != nullptr;
}

SoundHandle OpenAlAudio::play(int id, double gain, std::optional<double> pitch)
{
    State& s = *state_;
    // The id indexes the buffers below, so it is checked before any use.
    if (s.context == nullptr || id < 0 || id >= soundCount) {
        return noSound;
    }
    s.make_current();

    // A stopped source first; when all are busy, the one that started longest ago.
    std::size_t chosen = 0;
    bool found = false;
    for (std::size_t i = 0; i < s.sources.size() && !found; ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(s.sources[i], AL_SOURCE_STATE, &state);
        // A source that has never played is in the initial state, not the stopped one, so the test
        // is for "not playing" to count both as free.
        if (state != AL_PLAYING) {
            chosen = i;
            found = true;
        }
    }
    if (!found) {
        // All sources are playing here, and the smallest handle is the oldest sound: among handles
        // 40, 37 and 52 the second source is taken and its sound cut off.
        chosen = static_cast<std::size_t>(std::min_element(s.started.begin(), s.started.end()) - s.started.begin());
    }

    const ALuint source = s.sources[chosen];
    // A NaN or infinite gain becomes silence, and a negative one, which OpenAL rejects, becomes 0.
    const double safeGain = std::isfinite(gain) ? std::max(gain, 0.0) : 0.0;
    // A missing or non-finite pitch plays at 1; a pitch of 0 or below is raised to 1/64.
    const double safePitch = pitch && std::isfinite(*pitch) ? std::max(*pitch, minPitch) : 1.0;
    alGetError();
    // Must come before the buffer change: OpenAL refuses to swap the buffer of a playing source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(s.buffers[static_cast<std::size_t>(id)]));
    alSourcef(source, AL_GAIN, static_cast<ALfloat>(safeGain));
    alSourcef(source, AL_PITCH, static_cast<ALfloat>(safePitch));
    alSourcePlay(source);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        if (!s.reportedError) {
            log("A sound could not be played (OpenAL error ", static_cast<int>(error), ")");
            s.reportedError = true;
        }
        // The source's earlier sound was stopped above, so its handle must not stay matched to
        // this source.
        s.started[chosen] = noSound;
        return noSound;
    }
    // The counter moves only on success, so a failed play uses up no handle.
    s.started[chosen] = s.nextHandle;
    return s.nextHandle++;
}

bool OpenAlAudio::is_playing(SoundHandle handle) const
{
    const State& s = *state_;
    if (s.context == nullptr || handle == noSound) {
        return false;
    }
    // Taking over a source overwrites its entry, so a handle that is no longer listed belongs to a
    // sound that is over.
    const auto it = std::find(s.started.begin(), s.started.end(), handle);
    if (it == s.started.end()) {
        return false;
    }
    s.make_current();
    ALint state = AL_STOPPED;
    alGetSourcei(s.sources[static_cast<std::size_t>(it - s.started.begin())], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

std::vector<float> OpenAlAudio::render(int frames)
{
    State& s = *state_;
    if (!s.loopback || s.context == nullptr || frames <= 0) {
        return {};
    }
    s.make_current();
    // Mono output means one float per frame: 441 frames at 44100 Hz are 10 ms of sound.
    std::vector<float> out(static_cast<std::size_t>(frames));
    s.renderSamples(s.device, out.data(), frames);
    return out;
}

} // namespace vornisk

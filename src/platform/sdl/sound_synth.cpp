// Sound synthesis: enveloped blips, clicks and a filtered noise burst.
#include "platform/sdl/sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornisk {

namespace {
constexpr double fullScale = 32767;
constexpr double tau = 2 * std::numbers::pi;

struct Tone {
    double seconds;
    double startHz;
    double endHz;
    // 0: pure sine, 1: pure triangle; a little triangle keeps small speakers audible.
    double triangle;
    double attack;
    double decay;
    double level;
};

// A raised-cosine rise from 0 and an exponential fall pulled to 0 at the end, so neither
// edge clicks.
double envelope(double t, double length, double attack, double decay)
{
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
    const double fall = std::exp(-t / decay) * std::max(0.0, 1.0 - t / length);
    return rise * fall;
}

double triangle_wave(double phase)
{
    const double x = phase / tau - std::floor(phase / tau);
    return x < 0.25 ? 4 * x : x < 0.75 ? 2 - 4 * x : 4 * x - 4;
}

std::vector<double> tone(const Tone& shape, int rate)
{
    const auto count = static_cast<std::size_t>(std::lround(shape.seconds * rate));
    std::vector<double> out(count);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double along = t / shape.seconds;
        // A geometric sweep sounds even across the range.
        const double hz = shape.startHz * std::pow(shape.endHz / shape.startHz, along);
        const double wave = (1 - shape.triangle) * std::sin(phase) + shape.triangle * triangle_wave(phase);
        out[i] = shape.level * envelope(t, shape.seconds, shape.attack, shape.decay) * wave;
        phase += tau * hz / rate;
    }
    return out;
}

std::vector<double> explosion(int rate)
{
    constexpr double seconds = 0.7;
    constexpr double level = 0.8;
    const auto count = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<double> out(count);
    // A fixed generator: the burst must sound the same on every start.
    std::uint32_t state = 0x9e3779b9u;
    double low = 0;
    double lower = 0;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
        // Two one-pole low passes whose cutoff falls: a dull rumble rather than hiss.
        const double cutoff = 900 * std::exp(-t / 0.15) + 120;
        const double k = 1 - std::exp(-tau * cutoff / rate);
        low += k * (noise - low);
        lower += k * (low - lower);
        const double thump = std::sin(phase);
        phase += tau * (38 + 40 * std::exp(-t / 0.08)) / rate;
        out[i] = envelope(t, seconds, 0.004, 0.2) * (lower + 0.25 * thump);
    }
    double peak = 0;
    for (const double v : out) {
        peak = std::max(peak, std::abs(v));
    }
    if (peak > 0) {
        for (double& v : out) {
            v *= level / peak;
        }
    }
    return out;
}

std::vector<double> clearing(int size, int id, int rate)
{
    // The three two-cell sounds are the same blip on three neighbouring notes.
    double hz = 0;
    switch (id) {
    case 5: hz = 880; break;
    case 8: hz = 740; break;
    case 9: hz = 784; break;
    case 10: hz = 831; break;
    case 6: hz = 659; break;
    default: hz = 587; break;
    }
    const double s = size;
    return tone(Tone{0.07 + 0.03 * s, hz, hz * 0.97, 0.25, 0.004, 0.03 + 0.015 * s, 0.35 + 0.07 * s}, rate);
}
} // namespace

int clearing_size(int id)
{
    switch (id) {
    case 5: return 1;
    case 8:
    case 9:
    case 10: return 2;
    case 6: return 3;
    case 7: return 4;
    default: return 0;
    }
}

std::vector<std::int16_t> synth_sound(int id, int rate)
{
    if (rate <= 0 || id < 0 || id >= soundCount) {
        return {};
    }
    std::vector<double> wave;
    switch (id) {
    case 0: wave = tone(Tone{0.035, 1500, 2100, 0.3, 0.002, 0.012, 0.5}, rate); break;
    case 1: wave = tone(Tone{0.035, 1700, 1100, 0.3, 0.002, 0.012, 0.45}, rate); break;
    case 2: wave = tone(Tone{0.06, 700, 220, 0.0, 0.002, 0.02, 0.55}, rate); break;
    case 3: wave = tone(Tone{0.03, 2600, 2400, 0.0, 0.001, 0.006, 0.3}, rate); break;
    case 4: wave = explosion(rate); break;
    default: wave = clearing(clearing_size(id), id, rate); break;
    }
    std::vector<std::int16_t> out(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave[i], -1.0, 1.0) * fullScale));
    }
    return out;
}

} // namespace vornisk

// The game's eleven sounds, made by code at start-up: no sound files to ship or load.
#pragma once

#include <cstdint>
#include <vector>

namespace vornisk {

inline constexpr int soundCount = 11;

// Sound `id` (0 to 10) as 16-bit mono samples at `rate` samples per second; empty for an
// unknown id or a rate that is not positive. The same arguments always give the same samples.
std::vector<std::int16_t> synth_sound(int id, int rate);

// The number of cells a clearing sound stands for (1 to 4), 0 for the other sounds.
int clearing_size(int id);

} // namespace vornisk

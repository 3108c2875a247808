// The game booted into its main scene on a headless SDL backend the caller owns: for tests
// and tools that need the backend itself (pixels, prompts, scripted keys).
#pragma once

#include <cstdint>
#include <string>

#include "platform/sdl/sdl_backend.hpp"

namespace vornisk::test {

// Fresh globals and runtime, the backend opened on `options` (headless is set here) and
// installed, frames of `frameSeconds`, the seed fixed, and the boot scene run into rMain.
// False with `error` set when the backend cannot open or the main scene never starts.
bool boot_headless(SdlBackend& backend, SdlOptions options, std::uint64_t seed, double frameSeconds,
                   std::string& error);

} // namespace vornisk::test

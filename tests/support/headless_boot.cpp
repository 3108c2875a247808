// Booting the game into its main scene on a headless SDL backend.
#include "support/headless_boot.hpp"

#include <cmath>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "game/game_start.hpp"

namespace vornisk::test {

// Clears the runtime and globals, opens the backend headless and installs it before the game
// starts, then steps frames until the main scene is current or the boot gives up.
bool boot_headless(SdlBackend& backend, SdlOptions options, std::uint64_t seed, double frameSeconds,
                   std::string& error)
{
    runtime().reset();
    global_reset();
    options.headless = true;
    if (!backend.open(options, error)) {
        return false;
    }
    platform_install(backend.facilities());
    backend.set_frame_duration_us(std::llround(frameSeconds * 1'000'000));
    startOptions.seed = seed;
    game_start();
    // The limit of 100 frames, or an early finish of the runtime, turns a stuck boot into a
    // returned error instead of an endless loop.
    for (int i = 0; i < 100 && runtime().scene() != mainScene && !runtime().finished(); ++i) {
        run_one_frame(backend);
    }
    if (runtime().scene() != mainScene) {
        error = "the main scene did not start";
        return false;
    }
    return true;
}

} // namespace vornisk::test

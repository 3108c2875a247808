// What every scenario backend shares: booting the game into its main scene.
#include "game/boot.hpp"
#include "game/game_start.hpp"
#include "support/scenario.hpp"

namespace vornisk::test {

void Scenario::boot_into_main_scene(std::uint64_t seed)
{
    startOptions.seed = seed;
    game_start();
    run_until([] { return runtime().scene() == mainScene; }, 100);
}

} // namespace vornisk::test

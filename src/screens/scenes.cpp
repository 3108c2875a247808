// The two scenes of the game.
#include "screens/scenes.hpp"

#include "core/boot.hpp"
#include "core/runtime.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

void register_game_scenes()
{
    Runtime& rt = runtime();
    rt.register_scene(bootScene, [] { runtime().create<oInit>(0); });
    rt.register_scene(mainScene, [] {
        // The frame clock first, so every later begin step reads this frame's time.
        runtime().create<oControl>(0);
        runtime().create<oGridControl>(0);
    });
}

void game_start()
{
    register_game_scenes();
    runtime().start_scene(bootScene);
}

} // namespace vornisk

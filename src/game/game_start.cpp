// The two scenes of the game and the start of the boot scene.
#include "game/game_start.hpp"

#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "minefield/grid_control.hpp"
#include "screens/key_overlay.hpp"
#include "screens/menu_main.hpp"

namespace vornisk {

void register_game_scenes()
{
    Runtime& rt = runtime();
    rt.register_scene(bootScene, [] { runtime().create<oInit>(0); });
    rt.register_scene(mainScene, [] {
        Runtime& scene = runtime();
        scene.layer_create("MenuMain", menuMainDepth);
        scene.layer_create("MenuGameEnd", menuGameEndDepth);
        scene.layer_create("MenuSettings", menuSettingsDepth);
        // The frame clock first, so every later begin step reads this frame's time.
        scene.create<oControl>(0);
        scene.create<oGridControl>(boardDepth);
        // After the pointer tracker the grid controller made: the list of the keys takes the
        // frame's presses before any screen or the board sees them.
        scene.create<oKeyOverlay>(keyOverlayDepth);
        // After the grid controller: it has loaded any saved game the menu gives way to.
        scene.create_in_layer<oMenuMain>("MenuMain");
    });
}

void game_start()
{
    register_game_scenes();
    runtime().start_scene(bootScene);
}

} // namespace vornisk

// The ordinary first-press placement on a grid controller of the null platform.
#include "app/ordinary_placer.hpp"

#include <string>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/runtime.hpp"
#include "minefield/grid_control.hpp"
#include "screens/game_actions.hpp"

namespace vornisk {

// Sets up one grid controller that serves every later board. The runtime and global record are
// cleared first, then the platform, size and mine count are set before the controller is created.
// Log lines are discarded.
OrdinaryPlacer::OrdinaryPlacer(int width, int height, int mines)
{
    runtime().reset();
    global_reset();
    platform_.install();
    log_set_sink([](const std::string&) {});
    global.gridWidth = width;
    global.gridHeight = height;
    global.mineCount = mines;
    grid_ = &runtime().create<oGridControl>(0);
    scr_game_play(*grid_, false, true);
}

OrdinaryPlacer::~OrdinaryPlacer()
{
    // Runs before platform_ is destroyed, so the runtime is reset while its platform still exists.
    runtime().reset();
}

const std::vector<std::uint8_t>& OrdinaryPlacer::place(std::uint64_t seed)
{
    random_seed(seed);
    // Set anew for each board, so no count carries over from the one before.
    grid_->gridMines = global.mineCount;
    scr_grid_mines_from_press(*grid_, grid_->gridWidth / 2, grid_->gridHeight / 2);
    return grid_->mineGrid.values();
}

} // namespace vornisk

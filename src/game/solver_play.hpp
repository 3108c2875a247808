// Playing by the solver: presses only cells that logic alone proves safe, as a player asking
// for every step would. The headless script's "solve-step" and the scenario tests use it.
#pragma once

#include <functional>

namespace vornisk {

class oGridControl;

// Presses up to `presses` certainly safe covered cells with the uncover action, from the
// board as it stands between two frames. Before the first press it presses the middle cell
// (the first press is always safe) and, while a no-guess board is being made for it, waits
// for the board and runs a frame (`runFrame`) to complete the press. Stops early when the
// solver finds no safe cell or the game ends. Returns the presses made.
long scr_solve_steps(oGridControl& g, long presses, const std::function<void()>& runFrame);

} // namespace vornisk

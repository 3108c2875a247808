// The ordinary first-press placement on its own, for timing it: a grid controller on the null
// platform, with no window and no SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/null/null_platform.hpp"

namespace vornisk {

class oGridControl;

class OrdinaryPlacer {
public:
    // Resets the runtime and the global record: nothing else may run beside it.
    OrdinaryPlacer(int width, int height, int mines);
    ~OrdinaryPlacer();
    OrdinaryPlacer(const OrdinaryPlacer&) = delete;
    OrdinaryPlacer& operator=(const OrdinaryPlacer&) = delete;

    // The mines of one board (row by row), the press at the centre, drawn from `seed`.
    const std::vector<std::uint8_t>& place(std::uint64_t seed);

private:
    NullPlatform platform_;
    oGridControl* grid_ = nullptr;
};

} // namespace vornisk

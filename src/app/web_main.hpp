// The game in a web page: the frame loop handed to the browser (built only for the web).
#pragma once

#include <memory>

#include "platform/sdl/sdl_backend.hpp"

namespace vornisk {

// Runs the started game in the page, one frame per display refresh, and returns at once (the
// page keeps the backend and runs on after main() ends). When the game ends, its last saves
// land and reach the browser's storage.
void run_in_page(std::unique_ptr<SdlBackend> backend);

} // namespace vornisk

// The app floor, the top of the stack, over game, screens, menu, render, persist, input,
// minefield, look, platform, art and core.
// The frame loop over the SDL backend, windowed or headless, and the state dump.
#pragma once

#include <ostream>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/key_bindings.hpp"
#include "platform/headless/script.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace vornisk {

// One frame: input in, the runtime's phases, the frame shown. False once the run has ended.
bool run_one_frame(SdlBackend& backend);

// Presses and lets go the first key bound to `action`, for the next frame; false when no key
// is bound to it.
bool press_action_key(SdlBackend& backend, KeyAction action);

// Runs frames until the window is closed or the game quits.
void run_windowed(SdlBackend& backend);

// Runs a parsed script; returns the exit code (0, or 2 when a command fails).
int run_script(SdlBackend& backend, const std::vector<ScriptCommand>& commands);

// {"frame", "scene", "global", "objects", "sounds", "vibrations"}
void dump_state(const SdlBackend& backend, nlohmann::json& out);
// The state as text, as the script command `dump` writes it (without its final newline).
void dump_write(const SdlBackend& backend, std::ostream& out);

} // namespace vornisk

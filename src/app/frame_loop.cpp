// The frame loop and the headless script runner.
#include "app/frame_loop.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/prompt_view.hpp"
#include "core/dump.hpp"
#include "core/globals.hpp"
#include "core/printable.hpp"
#include "core/runtime.hpp"
#include "game/solver_play.hpp"
#include "minefield/grid_control.hpp"
#include "input/camera.hpp"
#include "menu/menu_control.hpp"

namespace vornisk {

// Moves the game on frame by frame, driven by the window or by a script, and writes its state as
// JSON. Both drivers go through the same frame function, which tells them whether the run goes on.
// A frame takes one of three ways: it ends the run on a quit request, holds the game under an open
// prompt, or runs the runtime's phases. Script commands for pointer and keys only hand input to
// the backend, so frames must follow for the game to react.
bool run_one_frame(SdlBackend& backend)
{
    Runtime& rt = runtime();
    if (rt.finished()) {
        return false;
    }
    backend.begin_frame();
    // Closing the window ends the run between frames, as the game's own quit does.
    if (backend.quit_requested()) {
        rt.shut_down();
        return false;
    }
    // A prompt holds the game: its last frame stays, with the prompt over it.
    if (backend.prompt().is_open()) {
        // The runtime does not run while a prompt is open, so the camera, if there is one, gets
        // its own step here.
        if (oCamera* camera = rt.find<oCamera>()) {
            camera->held_step();
        }
        backend.draw_held_frame(global.backColor);
        draw_prompt(backend.prompt(), backend.window_width(), backend.window_height());
        backend.end_frame();
        // A held frame counts as a frame: a script's frame count goes down under a prompt too.
        return true;
    }
    // Whatever a frame leaves undrawn shows the theme's background, never last frame's pixels.
    backend.clear(global.backColor);
    rt.run_frame();
    backend.end_frame();
    // The frame in which the game ends is still shown before the loop is told to stop.
    return !rt.finished();
}

bool press_action_key(SdlBackend& backend, KeyAction action)
{
    const std::vector<KeyChord>& keys = global.keyBindings.of(action);
    if (keys.empty()) {
        return false;
    }
    // The first chord in the list stands for the action; any others are ignored.
    backend.script_key(keys.front().key, keys.front().modifiers);
    return true;
}

void run_windowed(SdlBackend& backend)
{
    while (run_one_frame(backend)) {
        // Not reached after the last frame, so the end of the run is not delayed.
        backend.wait_for_next_frame();
    }
}

void dump_state(const SdlBackend& backend, nlohmann::json& out)
{
    // Whatever the caller had in `out` is replaced.
    out = nlohmann::json::object();
    out["frame"] = runtime().frame();
    out["scene"] = runtime().scene();
    global_dump(out["global"]);
    runtime().dump_objects(out["objects"]);
    out["menus"] = scr_menu_stack_dump();
    // The casts are needed because audio() and vibration() cannot be called on a const backend.
    const_cast<SdlBackend&>(backend).audio().dump(out["sounds"]);
    out["vibrations"] = const_cast<SdlBackend&>(backend).vibration().count();
}

void dump_write(const SdlBackend& backend, std::ostream& out)
{
    // Grids go straight from the board into the output (see StreamedGrids).
    StreamedGrids grids;
    // `grids` is declared ahead of this and must live through both steps: gathering the state and
    // writing its text.
    nlohmann::json state;
    dump_state(backend, state);
    grids.write(state.dump(1), out);
}

namespace {
// Returns the exit code as well, so that a failing command can report and leave run_script in one
// statement.
int command_failed(const ScriptCommand& command, const std::string& what)
{
    std::fprintf(stderr, "vornisk: script line %d: %s\n", command.line, printable_text(what, 400).c_str());
    return 2;
}
} // namespace

// Commands run in order, and the first one that fails ends the script with its code. Once the game
// has finished, the remaining commands are skipped without an error.
int run_script(SdlBackend& backend, const std::vector<ScriptCommand>& commands)
{
    for (const ScriptCommand& command : commands) {
        if (runtime().finished()) {
            break;
        }
        switch (command.op) {
        // Rounded to the nearest microsecond rather than cut off: 0.0166667 seconds becomes 16667.
        case ScriptOp::dt: backend.set_frame_duration_us(std::llround(command.seconds * 1'000'000)); break;
        case ScriptOp::frames:
            // The frame runs inside the condition, so the body is empty and the loop stops early
            // when the run ends.
            for (long i = 0; i < command.count && run_one_frame(backend); ++i) {
            }
            break;
        case ScriptOp::down: backend.script_pointer(command.slot, true, command.x, command.y); break;
        case ScriptOp::move:
            // A move keeps the slot's pressed state, so it drags after a down and only moves the
            // pointer otherwise.
            backend.script_pointer(command.slot, backend.pointer(command.slot).down, command.x, command.y);
            break;
        case ScriptOp::up: backend.script_pointer(command.slot, false, command.x, command.y); break;
        case ScriptOp::right: backend.script_right(command.x, command.y); break;
        case ScriptOp::wheel: backend.script_wheel(command.wheel); break;
        case ScriptOp::key: backend.script_key(command.key, command.keyModifiers); break;
        case ScriptOp::keyHold:
            backend.script_key(command.key, command.keyModifiers, SdlBackend::ScriptKeyEdge::down);
            break;
        case ScriptOp::keyLetGo:
            backend.script_key(command.key, command.keyModifiers, SdlBackend::ScriptKeyEdge::up);
            break;
        case ScriptOp::text: backend.script_text(command.text); break;
        case ScriptOp::resize: backend.script_resize(command.width, command.height); break;
        case ScriptOp::pause: backend.script_pause(); break;
        case ScriptOp::dump: {
            std::ofstream file(command.text, std::ios::binary | std::ios::trunc);
            dump_write(backend, file);
            file << '\n';
            // Buffered output can fail as late as the flush, so the check comes after it; it also
            // catches a file that did not open.
            file.flush();
            if (!file) {
                return command_failed(command, "could not write " + command.text);
            }
            break;
        }
        case ScriptOp::screenshot: {
            std::string error;
            if (!backend.save_screenshot(command.text, error)) {
                return command_failed(command, "could not save " + command.text + ": " + error);
            }
            break;
        }
        // The request takes effect in a frame, so one is run at once; it shuts the runtime down.
        case ScriptOp::quit: backend.script_quit(); run_one_frame(backend); break;
        case ScriptOp::hint:
            if (!press_action_key(backend, KeyAction::hint)) {
                return command_failed(command, "no key is bound to the hint");
            }
            break;
        case ScriptOp::solveStep:
            // Without a grid this does nothing and is no failure, unlike a hint with no key. The
            // solver gets a callback with which it can run frames itself.
            if (oGridControl* g = runtime().find<oGridControl>()) {
                scr_solve_steps(*g, command.count, [&backend] { run_one_frame(backend); });
            }
            break;
        }
    }
    // A script that ends without quit ends as quit would.
    runtime().shut_down();
    // Also the result when the game ended before the last commands.
    return 0;
}

} // namespace vornisk

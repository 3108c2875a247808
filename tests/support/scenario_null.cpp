// A game run for scenario tests on the null platform (no SDL): fast logic scenarios.
#include "support/scenario.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/globals.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk::test {

// Runs a scenario without SDL, by writing set-up and input straight into the fields of a
// NullPlatform. The constructor resets the runtime and globals, fills in the display and files,
// installs the platform and boots last. run_frames hands its count to the same object, from which
// sounds and vibrations are read back.
struct Scenario::Backend {
    NullPlatform platform;
    Files* disk = nullptr;
};

Scenario::Scenario(const ScenarioOptions& options) : backend_(std::make_unique<Backend>())
{
    runtime().reset();
    global_reset();
    NullPlatform& p = backend_->platform;
    p.display.os = options.os;
    p.display.device = options.device;
    p.display.displayWidth = options.windowWidth;
    p.display.displayHeight = options.windowHeight;
    p.display.windowWidth = options.windowWidth;
    p.display.windowHeight = options.windowHeight;
    p.display.guiWidth = options.windowWidth;
    p.display.guiHeight = options.windowHeight;
    // These go into the null files only: with options.disk set, the caller puts the starting data
    // on that disk.
    p.files.content.insert(options.files.begin(), options.files.end());
    p.install();
    if (options.disk != nullptr) {
        backend_->disk = options.disk;
        // The platform just installed is copied and put back with only its files changed, so the
        // display, input and clock stay the null ones. The disk is not owned here and must outlive
        // the Scenario.
        Platform installed = platform();
        installed.files = options.disk;
        platform_install(installed);
    }
    boot_into_main_scene(options.seed);
}

Scenario::~Scenario()
{
    runtime().reset();
    global_reset();
}

void Scenario::run_frames(int count)
{
    backend_->platform.run_frames(count);
}

void Scenario::set_dt(double seconds)
{
    backend_->platform.clock.frameDeltaUs = std::llround(seconds * 1'000'000);
}

void Scenario::set_pointer(int slot, bool down, double x, double y)
{
    // Slots outside 0 to pointerSlots - 1 are ignored.
    if (slot >= 0 && slot < pointerSlots) {
        backend_->platform.input.pointers[static_cast<std::size_t>(slot)] = PointerSample{down, x, y, x, y};
    }
}

void Scenario::resize_window(int width, int height)
{
    NullDisplay& display = backend_->platform.display;
    // Window and GUI sizes change together to keep pointer positions the same in both; the display
    // keeps its size.
    display.windowWidth = width;
    display.windowHeight = height;
    display.guiWidth = width;
    display.guiHeight = height;
}

void Scenario::press_right(double x, double y)
{
    NullInput& input = backend_->platform.input;
    // Passing on the current down state moves the pointer without pressing or releasing slot 0.
    set_pointer(0, input.pointers[0].down, x, y);
    input.rightPressed = true;
}

void Scenario::turn_wheel(int turns)
{
    // Turns add up by direction: from zero, calls with 2 and then -1 leave up at 2 and down at 1.
    WheelTurns& wheel = backend_->platform.input.wheelTurns;
    (turns > 0 ? wheel.up : wheel.down) += std::abs(turns);
}

void Scenario::press_key(int code)
{
    backend_->platform.input.tap_key(code);
}

Scenario::Pixels Scenario::read_frame()
{
    ADD_FAILURE() << "the null platform draws no pixels: read frames in tests/screenshots";
    return {};
}

void Scenario::keep_screenshot(const std::string&) {}

const std::deque<SoundCall>& Scenario::sounds() const
{
    return backend_->platform.audio.calls();
}

void Scenario::clear_sounds()
{
    backend_->platform.audio.clear();
}

int Scenario::vibrations() const
{
    return backend_->platform.vibration.count();
}

Files& Scenario::files()
{
    // The same choice as in the constructor, so a test looks at the files the game was given.
    return backend_->disk != nullptr ? *backend_->disk : backend_->platform.files;
}

} // namespace vornisk::test

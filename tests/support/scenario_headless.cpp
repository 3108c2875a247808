// A game run for scenario tests on the headless SDL backend: the real renderer on the
// offscreen driver, a virtual clock and a fresh data folder per run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <iostream>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "support/scenario.hpp"

namespace vornisk::test {

// Runs a scenario on an SDL backend that each Scenario owns together with its data folder. The
// constructor resets the runtime and globals, opens and installs the backend, writes the given
// files and boots the game. After that the input methods script events on the backend, and
// run_frames steps the game through run_one_frame. The runtime, globals and installed platform
// belong to the whole process, so a second Scenario must not start while one is in use.
struct Scenario::Backend {
    SdlBackend sdl;
    std::filesystem::path dataDir;
};

Scenario::Scenario(const ScenarioOptions& options) : backend_(std::make_unique<Backend>())
{
    runtime().reset();
    global_reset();
    static int runs = 0;
    // The process id and the run counter keep the folders apart: the first two runs of process
    // 4321 end in 4321-0 and 4321-1. A folder left by an earlier process with the same id is
    // removed, or its files would leak into this run.
    backend_->dataDir = std::filesystem::temp_directory_path() /
                        ("vornisk-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    std::filesystem::remove_all(backend_->dataDir);
    SdlOptions sdl;
    sdl.headless = true;
    sdl.windowWidth = options.windowWidth;
    sdl.windowHeight = options.windowHeight;
    sdl.simulateProfile = true;
    sdl.os = options.os;
    sdl.device = options.device;
    sdl.dataDir = backend_->dataDir.string();
    std::string error;
    if (!backend_->sdl.open(sdl, error)) {
        std::cerr << "headless backend: " << error << "\n";
        std::abort();
    }
    platform_install(backend_->sdl.facilities());
    // Written after the install, because they go through platform(), and before the boot, so that
    // the game finds them as it starts.
    for (const auto& [name, content] : options.files) {
        platform().files->replace(name, content);
    }
    boot_into_main_scene(options.seed);
}

Scenario::~Scenario()
{
    // The game's state goes while the backend is still open, and the folder is removed last. The
    // error code keeps a failed removal from throwing out of the destructor.
    runtime().reset();
    global_reset();
    backend_->sdl.close();
    std::error_code ignored;
    std::filesystem::remove_all(backend_->dataDir, ignored);
}

void Scenario::run_frames(int count)
{
    for (int i = 0; i < count; ++i) {
        run_one_frame(backend_->sdl);
    }
}

void Scenario::set_dt(double seconds)
{
    // Rounded to whole microseconds: 1.0 / 60 becomes 16667.
    backend_->sdl.set_frame_duration_us(std::llround(seconds * 1'000'000));
}

void Scenario::set_pointer(int slot, bool down, double x, double y)
{
    backend_->sdl.script_pointer(slot, down, x, y);
}

void Scenario::press_right(double x, double y)
{
    backend_->sdl.script_right(x, y);
}

void Scenario::turn_wheel(int turns)
{
    backend_->sdl.script_wheel(turns);
}

void Scenario::press_key(int code)
{
    backend_->sdl.script_key(code);
}

void Scenario::resize_window(int width, int height)
{
    backend_->sdl.script_resize(width, height);
}

Scenario::Pixels Scenario::read_frame()
{
    SdlBackend::FramePixels frame;
    std::string error;
    Pixels pixels;
    if (!backend_->sdl.read_frame(frame, error)) {
        // The test is marked failed but goes on, so the caller gets a frame of 0 by 0 that has no
        // pixel to read.
        ADD_FAILURE() << "reading the frame: " << error;
        return pixels;
    }
    pixels.width = frame.width;
    pixels.height = frame.height;
    pixels.rgba = std::move(frame.rgba);
    return pixels;
}

void Scenario::keep_screenshot(const std::string& name)
{
    if (const char* dir = std::getenv("VORNISK_SCREENSHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(backend_->sdl.save_screenshot((std::filesystem::path(dir) / (name + ".png")).string(), error))
            << error;
    }
}

const std::deque<SoundCall>& Scenario::sounds() const
{
    return backend_->sdl.audio().calls();
}

void Scenario::clear_sounds()
{
    backend_->sdl.audio().clear();
}

int Scenario::vibrations() const
{
    return backend_->sdl.vibration().count();
}

Files& Scenario::files()
{
    return *platform().files;
}

} // namespace vornisk::test

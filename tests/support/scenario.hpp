// A game run for scenario tests: fresh globals and runtime, a backend (headless SDL for the
// scenario and screenshot tests, the null platform elsewhere), a fixed seed, and the boot
// scene run until the main scene rMain has started.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime.hpp"
#include "platform/platform.hpp"
#include "platform/recorder.hpp"

namespace vornisk::test {

struct ScenarioOptions {
    std::uint64_t seed = 1;
    int windowWidth = 1366;
    int windowHeight = 768;
    OsKind os = OsKind::gnuLinux;
    DeviceKind device = DeviceKind::other;
    // Data files present before start-up (name to content), as a previous run left them.
    std::map<std::string, std::string> files;
    // Files to use instead of the backend's own (the null backend only): real ones on disk.
    Files* disk = nullptr;
};

class Scenario {
public:
    explicit Scenario(const ScenarioOptions& options = {});
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Runs frames of the real frame loop, each lasting the current frame duration.
    void run_frames(int count);
    void set_dt(double seconds);
    // Runs frames until `done` holds or `limit` frames have passed; returns the frames run.
    template <class F>
    int run_until(F&& done, int limit = 100000)
    {
        int n = 0;
        while (n < limit && !done()) {
            run_frames(1);
            ++n;
        }
        return n;
    }

    // Pointer input, seen by the game from the next frame on. Positions are window pixels,
    // which are GUI units and raw screen units alike here.
    void set_pointer(int slot, bool down, double x, double y);
    // The right mouse button goes down once, with the mouse (slot 0) at (x, y).
    void press_right(double x, double y);
    // Wheel turns for the next frame: +1 per turn up, -1 per turn down.
    void turn_wheel(int turns);
    // The key (keyBack, keyF12...) goes down in the next frame.
    void press_key(int code);
    // The window is resized as a player drags its edge; the game sees it in the next frames.
    void resize_window(int width, int height);

    // The last frame as shown, RGBA row by row from the top. Only the headless backend has
    // pixels: on the null platform this fails the test.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        Color at(int x, int y) const
        {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) * 4;
            return Color{rgba[i], rgba[i + 1], rgba[i + 2]};
        }
    };
    Pixels read_frame();
    // When VORNISK_SCREENSHOT_DIR is set, the last frame is also kept there as NAME.png (the
    // README's pictures are made so); otherwise nothing happens.
    void keep_screenshot(const std::string& name);

    const std::deque<SoundCall>& sounds() const;
    void clear_sounds();
    int vibrations() const;
    Files& files();

    // The first live object of kind T; fails the test when there is none.
    template <class T>
    T& find()
    {
        T* object = runtime().find<T>();
        if (object == nullptr) {
            fail_missing(typeid(T).name());
        }
        return *object;
    }

private:
    // Seeds the generator, starts the boot scene and runs it into the main scene.
    void boot_into_main_scene(std::uint64_t seed);
    [[noreturn]] static void fail_missing(const char* kind)
    {
        std::cerr << "no live object of kind " << kind << "\n";
        std::abort();
    }
    struct Backend;
    std::unique_ptr<Backend> backend_;
};

} // namespace vornisk::test

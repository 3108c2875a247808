// Start-up: the boot scene's oInit, the frame clock oControl and the frame-time values.
#pragma once

#include <cstdint>
#include <optional>

#include "core/runtime.hpp"

namespace vornisk {

// What the command line decides about start-up.
struct StartOptions {
    std::optional<std::uint64_t> seed;
};
extern StartOptions startOptions;

// Every setting back to its value before the settings file is read.
void settings_set_defaults();

// Frame time 0.1 microseconds (never 0 before the first frame-clock update); empty menu stack.
void scr_init_variables();

// The platform profile: phone or desktop, sizes, window position, density and its scale.
void platform_profile();

class oInit : public Object {
public:
    const char* kind() const override { return "oInit"; }
    void on_create() override;
    void step() override;
    void draw_gui() override;
    void dump(nlohmann::json& fields) const override;

    int timer = 0;
};

class oControl : public Object {
public:
    const char* kind() const override { return "oControl"; }
    void begin_step() override;
};

} // namespace vornisk

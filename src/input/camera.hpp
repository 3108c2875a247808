// oCamera: the view onto the board in world units, through which pointers are mapped.
#pragma once

#include "core/runtime.hpp"

namespace vornisk {

class oGridControl;

// What the camera needs from the floors above it, registered by the floor that wires the
// game before a camera is made: the settings write after a window move or resize, the board
// canvas's resize to a new window, and the scene in which the view follows the board.
struct CameraLinks {
    void (*saveSettings)() = nullptr;
    void (*resizeCanvas)(oGridControl& g) = nullptr;
    const char* boardScene = nullptr;
};
void scr_camera_links(const CameraLinks& links);

class oCamera : public Object {
public:
    const char* kind() const override { return "oCamera"; }
    // Sets the fields, then runs the begin step once.
    void on_create() override;
    // Window watch (every fifth frame) and the redraw timer.
    void begin_step() override;
    // Bounds and level of detail, in the main scene only.
    void end_step() override;
    // A size or position the last watch has not seen yet is noted (and written) at the end.
    void app_end() override;
    // While the game is held under a prompt: the window watch alone, at its usual rate, so a
    // resize is still taken in and written to the settings.
    void held_step();
    void dump(nlohmann::json& fields) const override;

    // Centres the view on a field of the given world size without changing the zoom.
    void centre_on_field(double fieldWidth, double fieldHeight);

    // Top-left corner and size of the view, world units.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // While positive, the board canvas is redrawn in full every frame.
    double timer = 3;
    // Frames since the last window watch.
    int steps = 0;
    // Window watches still to be applied whether or not anything changed.
    int forceCheck = 5;

private:
    oGridControl* grid();
    void window_watch();
    void apply_window_size(int windowW, int windowH);

    Ref<oGridControl> grid_;
};

// Shrinks the view to the field with its margins where it is larger in both directions,
// then clamps or centres it on each axis.
void scr_camera_bounds(oCamera& camera, double fieldWidth, double fieldHeight);

// The level of detail for a view of `width` world units over a window `windowWidth` pixels
// wide: 0 (full detail) to 3.
int scr_camera_mip_map(double width, double windowWidth);

} // namespace vornisk

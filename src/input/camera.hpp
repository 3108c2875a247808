// oCamera: the view onto the board in world units, through which pointers are mapped.
#pragma once

#include "core/runtime.hpp"

namespace vornisk {

class oCamera : public Object {
public:
    const char* kind() const override { return "oCamera"; }
    void on_create() override;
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
};

} // namespace vornisk

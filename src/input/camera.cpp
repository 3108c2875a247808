// oCamera: the view onto the board.
#include "input/camera.hpp"

#include <nlohmann/json.hpp>

namespace vornisk {

void oCamera::on_create()
{
    x = 0;
    y = 0;
    // Zoom level 3 until a game start centres the view or a saved game restores it.
    width = 3 * global.internalWidth;
    height = 3 * global.internalHeight;
    timer = 3;
    steps = 0;
    forceCheck = 5;
}

void oCamera::centre_on_field(double fieldWidth, double fieldHeight)
{
    x = fieldWidth / 2 - width / 2;
    y = fieldHeight / 2 - height / 2;
}

void oCamera::dump(nlohmann::json& fields) const
{
    fields["x"] = x;
    fields["y"] = y;
    fields["width"] = width;
    fields["height"] = height;
    fields["timer"] = timer;
    fields["steps"] = steps;
    fields["forceCheck"] = forceCheck;
}

} // namespace vornisk

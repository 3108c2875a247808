// oInput: the pointer tracker.
#include "input/pointer_tracker.hpp"

#include <nlohmann/json.hpp>

namespace vornisk {

// Turns the raw pointer samples into press and release edges, held time, and positions in GUI and
// world units. The edges come from comparing each slot with the touchPressed left by the previous
// sample, so sampling twice in a frame would lose the release flag and add the frame time twice.
// World positions use the camera as it stands at that moment.
void oInput::begin_step()
{
    sample();
}

void oInput::sample()
{
    // The camera is created right after the tracker, so it is looked up on first use.
    if (!camera_) {
        camera_ = runtime().find<oCamera>();
    }
    const oCamera* camera = camera_.get();
    const double camX = camera ? camera->x : 0;
    const double camY = camera ? camera->y : 0;
    // Without an overlay size (or a camera) positions are taken one world unit per GUI unit.
    const double scaleX = camera && global.guiWidth > 0 ? camera->width / global.guiWidth : 1;
    // A view 1200 units high over a GUI height of 600 gives 2, so a pointer at GUI y 100 lies at
    // camera y + 200.
    const double scaleY = camera && global.guiHeight > 0 ? camera->height / global.guiHeight : 1;

    for (std::size_t i = 0; i < pointerSlots; ++i) {
        const PointerSample slot = platform().input->pointer(static_cast<int>(i));
        const double gx = slot.guiX;
        const double gy = slot.guiY;
        const double wx = camX + gx * scaleX;
        const double wy = camY + gy * scaleY;

        touchReleased[i] = 0;
        if (slot.down) {
            // touchPressed still holds the previous frame's value here, so 0 means that the press
            // begins now and the old claims are dropped.
            if (touchPressed[i] == 0) {
                touchPressX[i] = wx;
                touchPressY[i] = wy;
                touchPressXGui[i] = gx;
                touchPressYGui[i] = gy;
                touchPressTime[i] = 0;
                touchCompleted[i] = 0;
                touchAction[i] = actionNone;
            }
            // The first frame counts too: a press seen down in three frames of 0.02 s ends at 0.06
            // s.
            touchPressTime[i] += global.deltaTimeGameS;
            touchPressed[i] = 1;
        } else {
            if (touchPressed[i] == 1) {
                // The claims and the held time stay readable in the release frame.
                touchReleaseX[i] = wx;
                touchReleaseY[i] = wy;
                touchReleaseXGui[i] = gx;
                touchReleaseYGui[i] = gy;
                touchReleased[i] = 1;
            } else {
                // The owning gesture is forgotten one frame after the release, while
                // touchCompleted stays until the next press.
                touchAction[i] = actionNone;
            }
            touchPressed[i] = 0;
        }
        touchX[i] = wx;
        touchY[i] = wy;
        touchXGui[i] = gx;
        touchYGui[i] = gy;
    }
}

void oInput::dump(nlohmann::json& fields) const
{
    fields["touchX"] = touchX;
    fields["touchY"] = touchY;
    fields["touchXGui"] = touchXGui;
    fields["touchYGui"] = touchYGui;
    fields["touchPressed"] = touchPressed;
    fields["touchReleased"] = touchReleased;
    fields["touchPressX"] = touchPressX;
    fields["touchPressY"] = touchPressY;
    fields["touchPressXGui"] = touchPressXGui;
    fields["touchPressYGui"] = touchPressYGui;
    fields["touchReleaseX"] = touchReleaseX;
    fields["touchReleaseY"] = touchReleaseY;
    fields["touchReleaseXGui"] = touchReleaseXGui;
    fields["touchReleaseYGui"] = touchReleaseYGui;
    fields["touchPressTime"] = touchPressTime;
    fields["touchCompleted"] = touchCompleted;
    fields["touchAction"] = touchAction;
}

} // namespace vornisk

// oCamera: the view onto the board: window watch, redraw timer, bounds and level of detail.
#include "input/camera.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/log.hpp"
#include "minefield/grid_control.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
constexpr int framesPerWatch = 5;
constexpr double startZoom = 3;
constexpr double redrawSeconds = 3;

CameraLinks links;

void save_settings()
{
    if (links.saveSettings != nullptr) {
        links.saveSettings();
    }
}

// A window larger than the display leaves no room to move it: it goes to the display's corner
// rather than off the far edge.
int clamp_window_position(double wanted, int displaySize, int windowSize)
{
    return std::clamp(static_cast<int>(wanted), 0, std::max(displaySize - windowSize, 0));
}
} // namespace

void scr_camera_links(const CameraLinks& wanted)
{
    links = wanted;
}

void oCamera::on_create()
{
    x = 0;
    y = 0;
    // Zoom level 3 until a game start centres the view or a saved game restores it.
    width = startZoom * global.internalWidth;
    height = startZoom * global.internalHeight;
    timer = redrawSeconds;
    steps = 0;
    forceCheck = 5;
    begin_step();
}

oGridControl* oCamera::grid()
{
    if (!grid_) {
        grid_ = runtime().find<oGridControl>();
    }
    return grid_.get();
}

void oCamera::begin_step()
{
    held_step();
    timer -= global.deltaTimeGameS;
    if (timer > 0) {
        if (oGridControl* g = grid()) {
            g->updateDrawing = 1;
        }
    }
}

void oCamera::held_step()
{
    if (steps >= framesPerWatch) {
        steps = 0;
        window_watch();
    }
    steps += 1;
}

void oCamera::app_end()
{
    window_watch();
}

void oCamera::window_watch()
{
    Display& display = *platform().display;
    const int windowW = display.window_width();
    const int windowH = display.window_height();
    const bool changed = windowW != global.windowWidth || windowH != global.windowHeight ||
                         display.gui_width() != global.guiWidth || display.gui_height() != global.guiHeight;
    // A window without a size (minimised, or not yet laid out) is ignored and keeps the
    // forced watches for when it has one again.
    if ((changed || forceCheck > 0) && windowW > 0 && windowH > 0) {
        apply_window_size(windowW, windowH);
    }
    if (!global.onPhone && (display.window_x() != global.lastWindowX || display.window_y() != global.lastWindowY)) {
        global.lastWindowX = display.window_x();
        global.lastWindowY = display.window_y();
        save_settings();
    }
}

void oCamera::apply_window_size(int windowW, int windowH)
{
    Display& display = *platform().display;
    display.set_gui_size(windowW, windowH);
    // Without an earlier size there is no zoom to keep: the view starts at the start zoom.
    const double zoom = global.internalWidth > 0 ? width / global.internalWidth : startZoom;

    global.displayRatio = static_cast<double>(windowW) / windowH;
    global.internalWidth = windowW;
    global.windowWidth = windowW;
    global.internalHeight = windowH;
    global.windowHeight = windowH;
    global.guiWidth = display.gui_width();
    global.guiHeight = display.gui_height();
    global.dpi = display.display_dpi();
    global.dpiScale = global.dpi / 72 * global.dpiScaleFactor;

    if (global.forceWindowX != -1 && global.forceWindowY != -1) {
        display.set_window_position(clamp_window_position(global.forceWindowX, display.display_width(), windowW),
                                    clamp_window_position(global.forceWindowY, display.display_height(), windowH));
        // The remembered position is applied in the first five watches only.
        if (forceCheck == 1) {
            global.forceWindowX = -1;
            global.forceWindowY = -1;
        }
    }
    // The forced watches after start-up write the file once, with the last of them.
    if (!global.onPhone && forceCheck <= 1) {
        save_settings();
    }
    display.set_window_size(windowW, windowH);

    oGridControl* g = grid();
    if (g != nullptr && links.resizeCanvas != nullptr) {
        links.resizeCanvas(*g);
    }
    width = zoom * global.internalWidth;
    height = zoom * global.internalHeight;

    log("reset cam");
    if (g != nullptr) {
        g->updateDrawing = 1;
    }
    timer = redrawSeconds;
    forceCheck -= 1;
}

void oCamera::end_step()
{
    if (links.boardScene == nullptr || runtime().scene() != links.boardScene) {
        return;
    }
    if (const oGridControl* g = grid()) {
        scr_camera_bounds(*this, g->fieldWidth, g->fieldHeight);
    }
    global.mipMap = scr_camera_mip_map(width, global.windowWidth);
    global.mipMapScale = std::ldexp(1.0, global.mipMap);
}

void scr_camera_bounds(oCamera& c, double fieldWidth, double fieldHeight)
{
    // 70 GUI units at the current zoom; once the view is taller than the field, the margin is
    // measured against the field and shrinks with it.
    const double off =
        global.guiHeight > 0 ? std::min(fieldHeight, c.height) / global.guiHeight * 70 * global.dpiScale : 0;
    const double minY = -off;
    double maxY = 0.9 * off;
    if (global.showSwitchButton) {
        // Room to lift the last row above the controls-switch button.
        maxY += off;
    }
    const double fw = fieldWidth;
    const double fh = fieldHeight + off + maxY;

    // Only a view larger in both directions is shrunk; that is what limits zooming out.
    if (c.width > fw && c.height > fh) {
        if (fw / fh > global.displayRatio) {
            c.width = fw;
            c.height = fw / global.displayRatio;
        } else {
            c.height = fh;
            c.width = fh * global.displayRatio;
        }
    }
    if (c.width < fw) {
        c.x = std::clamp(c.x, 0.0, fieldWidth - c.width);
    } else {
        c.x = (fieldWidth - c.width) / 2;
    }
    if (c.height < fh) {
        c.y = std::clamp(c.y, minY, fieldHeight - c.height + maxY);
    } else {
        c.y = (fieldHeight + minY + maxY) / 2 - c.height / 2;
    }
}

int scr_camera_mip_map(double width, double windowWidth)
{
    const double unitsPerPixel = width / windowWidth;
    // No view or no window (also 0 / 0): full detail.
    if (!(unitsPerPixel > 0)) {
        return 0;
    }
    return static_cast<int>(std::clamp(std::round(std::log2(unitsPerPixel) / 1.5), 0.0, 3.0));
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

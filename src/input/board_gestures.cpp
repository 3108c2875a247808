// Board gestures: the pass over the pointer slots, pans with fling, pinches, the camera's
// motion and the wheel zoom.
//
//   slot pass      buttons, chord preview, releases (chord, tap), pinch and pan starts,
//                  right click, long press; slots 0 to 4 in turn
//   pan pass       the panning pointer drags the board and records its history for the fling
//   pinch pass     the pinch pair zooms about its midpoint; a lifted finger hands over a pan
//   camera motion  the pan speed moves the camera and decays once the pointer has let go
#include "input/board_gestures.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/collections.hpp"
#include "core/numeric.hpp"
#include "input/board_actions.hpp"
#include "input/board_buttons.hpp"
#include "input/camera.hpp"
#include "input/pointer_tracker.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
// Longest hold of a tap. On a mine it is shorter, so that a press the player may have meant
// as a long press does not blow up.
constexpr double tapSeconds = 0.3;
constexpr double mineTapShortening = 0.1;
// Longest hold of a chord; also the hold after which a press is a long press.
constexpr double chordSeconds = 0.4;
constexpr double longPressSeconds = 0.4;
// A pan starts only after this, so a quick tap that slips is still a tap.
constexpr double panDelaySeconds = 0.06;
constexpr double desktopPanPixels = 15;

CellEntry cell_at(double wx, double wy)
{
    return {coord_to_grid_x(wx), coord_to_grid_y(wy)};
}

// One slot of the tracker's record, read and claimed through names.
struct SlotView {
    oInput& in;
    std::size_t i;

    bool down() const { return in.touchPressed[i] != 0; }
    bool released() const { return in.touchReleased[i] != 0; }
    bool unclaimed() const { return in.touchAction[i] == actionNone; }
    bool fresh() const { return in.touchCompleted[i] == 0; }
    double held() const { return in.touchPressTime[i]; }
    CellEntry pressed_cell() const { return cell_at(in.touchPressX[i], in.touchPressY[i]); }
    CellEntry current_cell() const { return cell_at(in.touchX[i], in.touchY[i]); }
    CellEntry released_cell() const { return cell_at(in.touchReleaseX[i], in.touchReleaseY[i]); }
    void claim(int action)
    {
        in.touchAction[i] = action;
        in.touchCompleted[i] = 1;
    }
};

SlotView slot_view(oInput& in, int slot)
{
    return {in, static_cast<std::size_t>(slot)};
}

bool inside(const oGridControl& g, CellEntry c)
{
    return inside_grid(g, c.x, c.y);
}

bool covered(const oGridControl& g, CellEntry c)
{
    return g.clearedGrid.get(c.x, c.y) == 0;
}

bool flags_match(const oGridControl& g, CellEntry c)
{
    return scr_chord_flags_match(g, c.x, c.y);
}

double zoom_level(const oCamera& camera)
{
    return global.internalWidth > 0 ? camera.width / global.internalWidth : 1;
}

// Only the ratio of two such distances is used, so the unit is the backend's raw one.
double raw_distance(int a, int b)
{
    const PointerSample pa = platform().input->pointer(a);
    const PointerSample pb = platform().input->pointer(b);
    return std::hypot(pa.rawX - pb.rawX, pa.rawY - pb.rawY);
}

// --- Slot pass ------------------------------------------------------------------------------

void release_on_cell(oGridControl& g, SlotView s, int slot)
{
    const CellEntry c = s.released_cell();
    if (!inside(g, c) || c != s.pressed_cell()) {
        return;
    }
    const double held = s.held();
    // Every short release on an uncovered cell is a chord or nothing. During a reset the
    // cells are about to be covered again, so the tap rules below start the next game.
    if (!g.resetting && !covered(g, c) && held < chordSeconds) {
        if (flags_match(g, c)) {
            scr_clear_near(g, c.x, c.y);
            ++g.presses;
            g.finalPressX = s.in.touchReleaseX[s.i];
            g.finalPressY = s.in.touchReleaseY[s.i];
        }
        return;
    }
    if (global.switchedControls) {
        if (held < tapSeconds) {
            scr_execute_flag(g, c.x, c.y, slot);
        }
        return;
    }
    const double mine = g.mineGrid.get(c.x, c.y) != 0 ? 1 : 0;
    if (held < tapSeconds - mineTapShortening * mine) {
        scr_execute_clear(g, c.x, c.y, slot);
    }
}

// Every other slot that is down and pans, or is fresh, becomes a partner of this one.
void pinch_start(oGridControl& g, oInput& in, const oCamera& camera, int slot)
{
    for (int other = 0; other < pointerSlots; ++other) {
        if (other == slot) {
            continue;
        }
        SlotView o = slot_view(in, other);
        if (!o.down() || !(in.touchAction[o.i] == actionPan || o.fresh())) {
            continue;
        }
        slot_view(in, slot).claim(actionPinchLead);
        o.claim(actionPinchPartner);
        g.pinchStartScale = camera.width;
        g.pinchStartDistance = raw_distance(slot, other);
        g.pinchLeadSlot = slot;
        g.pinchPartnerSlot = other;
    }
}

void pan_start(oGridControl& g, SlotView s, const oCamera& camera)
{
    // A seventh of an inch on phones, 15 pixels with a mouse; at the current zoom.
    const double pixels = global.onPhone ? global.dpi / 7 : desktopPanPixels;
    const double moved = std::hypot(s.in.touchX[s.i] - s.in.touchPressX[s.i], s.in.touchY[s.i] - s.in.touchPressY[s.i]);
    if (moved > pixels * zoom_level(camera) && s.held() > panDelaySeconds) {
        s.claim(actionPan);
        // From the press point: the first pan frame brings the pressed board point back
        // under the pointer.
        g.lastPanX = s.in.touchPressX[s.i] - camera.x;
        g.lastPanY = s.in.touchPressY[s.i] - camera.y;
    }
}

void right_click(oGridControl& g, SlotView s)
{
    const CellEntry c = s.current_cell();
    // A first press waiting for its board takes no flag either (see scr_execute_flag).
    if (inside(g, c) && covered(g, c) && !g.noGuessPending) {
        scr_flag_cell(g, c.x, c.y);
        ++g.presses;
    }
}

void long_press(oGridControl& g, SlotView s, int slot, bool holdsSwitch)
{
    const CellEntry c = s.pressed_cell();
    // The switch button lies over the board: holding it long must not act on the cell beneath.
    if (!holdsSwitch && s.current_cell() == c && inside(g, c) && covered(g, c)) {
        if (global.switchedControls) {
            scr_execute_clear(g, c.x, c.y, slot);
        } else {
            scr_execute_flag(g, c.x, c.y, slot);
        }
    }
    // Spent whatever happened: no release rule applies after a long press.
    s.in.touchCompleted[s.i] = 1;
}

void slot_pass(oGridControl& g, oInput& in, const oCamera& camera, int slot)
{
    SlotView s = slot_view(in, slot);
    const bool play = g.locked == 1;
    if (play) {
        scr_board_button_press(g, in, slot);
    }
    if (!s.unclaimed()) {
        return;
    }
    const CellEntry pressed = s.pressed_cell();
    const bool holdsGear = slot == g.settingsButtonFinger;
    const bool holdsSwitch = slot == g.switchButtonFinger;

    // The preview stops being refreshed at the tap limit and springs back from there.
    if (play && s.down() && s.fresh() && !holdsGear && !holdsSwitch && s.held() < tapSeconds &&
        s.current_cell() == pressed && inside(g, pressed) && !covered(g, pressed) &&
        g.nearGrid.get(pressed.x, pressed.y) >= 1 && flags_match(g, pressed)) {
        scr_chord_preview(g, pressed.x, pressed.y);
    }
    if (play && s.released() && !scr_board_button_release(g, in, slot)) {
        release_on_cell(g, s, slot);
    }
    // The gear's release hands the pointers to the settings screen.
    if (g.locked == 0) {
        return;
    }
    if (s.down()) {
        pinch_start(g, in, camera, slot);
    }
    if (s.down() && s.fresh() && s.unclaimed()) {
        pan_start(g, s, camera);
    }
    // The right button belongs to the mouse, which is slot 0.
    if (play && slot == 0 && s.unclaimed() && platform().input->right_pressed()) {
        right_click(g, s);
    }
    if (play && s.down() && s.unclaimed() && s.fresh() && !holdsGear && s.held() > longPressSeconds) {
        long_press(g, s, slot, holdsSwitch);
    }
}

// --- Pan pass -------------------------------------------------------------------------------

// The largest of the last four differences, averaged with the mean of the whole history,
// so that one jerky last frame neither kills nor doubles the fling.
double fling_speed(const std::array<double, 5>& history)
{
    double s = history[0];
    for (std::size_t k = 1; k <= 3; ++k) {
        if (std::abs(s) < std::abs(history[k])) {
            s = history[k];
        }
    }
    return (s + array_average(history)) / 2;
}

void push_history(std::array<double, 5>& history, double d)
{
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history[0] = d;
}

void pan_pass(oGridControl& g, const oInput& in, const oCamera& camera)
{
    for (std::size_t i = 0; i < pointerSlots; ++i) {
        if (in.touchAction[i] != actionPan) {
            continue;
        }
        // The pointer's offset from the view's corner; its change is the screen movement.
        const double ox = in.touchX[i] - camera.x;
        const double oy = in.touchY[i] - camera.y;
        const double dx = g.lastPanX - ox;
        const double dy = g.lastPanY - oy;
        g.panSpeedX = dx;
        g.panSpeedY = dy;
        push_history(g.panDiffsX, dx);
        push_history(g.panDiffsY, dy);
        g.lastPanX = ox;
        g.lastPanY = oy;
        if (in.touchReleased[i] != 0) {
            g.panSpeedX = fling_speed(g.panDiffsX);
            g.panSpeedY = fling_speed(g.panDiffsY);
        }
    }
}

// --- Pinch pass -----------------------------------------------------------------------------

// Zooms so that the pair's distance keeps its ratio to the start distance, about the pair's
// midpoint, which keeps its place on the screen.
void pinch_zoom(const oGridControl& g, const oInput& in, oCamera& camera, std::size_t a, std::size_t b)
{
    const double distance = raw_distance(static_cast<int>(a), static_cast<int>(b));
    // Two fingers on one point define no zoom: the view holds until they part.
    if (distance <= 0 || camera.width <= 0 || camera.height <= 0) {
        return;
    }
    const double nx = ((in.touchX[a] - camera.x) + (in.touchX[b] - camera.x)) / (2 * camera.width);
    const double ny = ((in.touchY[a] - camera.y) + (in.touchY[b] - camera.y)) / (2 * camera.height);
    const double ax = camera.x + camera.width * nx;
    const double ay = camera.y + camera.height * ny;
    camera.width = g.pinchStartScale * g.pinchStartDistance / distance;
    camera.height = camera.width / global.displayRatio;
    scr_apply_zoom_limit(camera);
    camera.x = ax - camera.width * nx;
    camera.y = ay - camera.height * ny;
}

// The pointer left over from a pinch pans on from where it is, without a jump.
void hand_over_pan(oGridControl& g, oInput& in, const oCamera& camera, std::size_t i)
{
    in.touchCompleted[i] = 1;
    // Panning pointers share lastPanX/Y, so a second one would drag the board by the distance
    // between the fingers every frame. This one waits instead and pinches with the other.
    for (std::size_t j = 0; j < pointerSlots; ++j) {
        if (j != i && in.touchAction[j] == actionPan) {
            in.touchAction[i] = actionNone;
            return;
        }
    }
    in.touchAction[i] = actionPan;
    g.lastPanX = in.touchX[i] - camera.x;
    g.lastPanY = in.touchY[i] - camera.y;
}

bool pinching(const oInput& in, std::size_t i)
{
    return in.touchAction[i] == actionPinchLead || in.touchAction[i] == actionPinchPartner;
}

bool carries(const oInput& in, int slot, int action)
{
    return slot >= 0 && slot < pointerSlots && in.touchAction[static_cast<std::size_t>(slot)] == action;
}

void pinch_pass(oGridControl& g, oInput& in, oCamera& camera)
{
    // One pair moves the camera: the one the start distance was measured between. With more
    // fingers down, zooming by every pair in turn would make the board drift while the
    // fingers rest, and another pair measured against that distance would make it jump.
    bool any = false;
    for (std::size_t i = 0; i < pointerSlots; ++i) {
        any = any || pinching(in, i);
    }
    if (!any) {
        return;
    }
    g.updateDrawing = 1;
    if (carries(in, g.pinchLeadSlot, actionPinchLead) && carries(in, g.pinchPartnerSlot, actionPinchPartner)) {
        pinch_zoom(g, in, camera, static_cast<std::size_t>(g.pinchLeadSlot), static_cast<std::size_t>(g.pinchPartnerSlot));
    }

    for (std::size_t i = 0; i < pointerSlots; ++i) {
        if (!pinching(in, i)) {
            continue;
        }
        const int opposite = in.touchAction[i] == actionPinchLead ? actionPinchPartner : actionPinchLead;
        bool paired = false;
        for (std::size_t j = 0; j < pointerSlots; ++j) {
            if (j == i || in.touchAction[j] != opposite) {
                continue;
            }
            paired = true;
            const bool iUp = in.touchReleased[i] != 0;
            const bool jUp = in.touchReleased[j] != 0;
            if (iUp && !jUp) {
                hand_over_pan(g, in, camera, j);
            } else if (jUp && !iUp) {
                hand_over_pan(g, in, camera, i);
            }
        }
        if (!paired) {
            in.touchAction[i] = actionNone;
        }
    }
}

// --- Camera motion --------------------------------------------------------------------------

void camera_motion(oGridControl& g, oCamera& camera)
{
    const double dt = global.deltaTimeGameS;
    if (std::abs(g.panSpeedX) + std::abs(g.panSpeedY) > 0) {
        g.updateDrawing = 1;
    }
    camera.x += g.panSpeedX;
    camera.y += g.panSpeedY;
    // A fifth left every 0.4 s, then a constant pull along the direction of motion that
    // brings the speed to exactly 0, which ends the redraws.
    const double theta = std::atan2(g.panSpeedY, g.panSpeedX);
    const double pull = camera.width / 1000 * dt;
    g.panSpeedX = lerp_time(g.panSpeedX, 0, 0.2, 2.5 * dt);
    g.panSpeedY = lerp_time(g.panSpeedY, 0, 0.2, 2.5 * dt);
    g.panSpeedX = value_shift(g.panSpeedX, 0, std::abs(pull * std::cos(theta)));
    g.panSpeedY = value_shift(g.panSpeedY, 0, std::abs(pull * std::sin(theta)));
}
} // namespace

bool scr_chord_flags_match(const oGridControl& g, int x, int y)
{
    return scr_get_nearby(g.flagGrid, x, y) == g.nearGrid.get(x, y);
}

void scr_chord_preview(oGridControl& g, int cx, int cy)
{
    for_each_in_block(g, cx, cy, [&g](int x, int y) {
        if (g.flagGrid.get(x, y) != 0) {
            return;
        }
        if (g.previewEaseGrid.get(x, y) <= 0) {
            g.previewEaseList.push({x, y});
        }
        g.previewUpdateList.push({x, y});
    });
}

double scr_zoom_limit()
{
    return global.dpi > 0 ? std::min(0.5, 72 / global.dpi) : 0.5;
}

void scr_apply_zoom_limit(oCamera& camera)
{
    if (global.internalWidth > 0 && camera.width / global.internalWidth < scr_zoom_limit()) {
        camera.width = global.internalWidth * scr_zoom_limit();
        camera.height = camera.width / global.displayRatio;
    }
}

void scr_board_gestures(oGridControl& g)
{
    oInput* in = g.inputController.get();
    oCamera* camera = runtime().find<oCamera>();
    if (in == nullptr || camera == nullptr) {
        return;
    }
    for (int slot = 0; slot < pointerSlots && g.locked != 0; ++slot) {
        slot_pass(g, *in, *camera, slot);
    }
    if (g.locked == 0) {
        return;
    }
    pan_pass(g, *in, *camera);
    pinch_pass(g, *in, *camera);
    camera_motion(g, *camera);
}

void scr_camera_zoom_about(oCamera& camera, double factor, double ax, double ay)
{
    if (camera.width <= 0 || camera.height <= 0) {
        return;
    }
    const double nx = (ax - camera.x) / camera.width;
    const double ny = (ay - camera.y) / camera.height;
    camera.width *= factor;
    camera.height = camera.width / global.displayRatio;
    scr_apply_zoom_limit(camera);
    camera.x = ax - camera.width * nx;
    camera.y = ay - camera.height * ny;
}

void scr_board_wheel_zoom(oGridControl& g)
{
    // Up zooms in, down zooms out, one step per frame; both in one frame count as neither.
    const WheelTurns turns = platform().input->wheel();
    const int k = (turns.down > 0 ? 1 : 0) - (turns.up > 0 ? 1 : 0);
    if (k == 0) {
        return;
    }
    const oInput* in = g.inputController.get();
    oCamera* camera = runtime().find<oCamera>();
    if (in == nullptr || camera == nullptr || camera->width <= 0 || camera->height <= 0) {
        return;
    }
    // The point under the mouse stays under it.
    scr_camera_zoom_about(*camera, 1.1 + 0.2 * k, in->touchX[0], in->touchY[0]);
    g.updateDrawing = 1;
}

} // namespace vornisk

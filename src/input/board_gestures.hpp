// Board gestures: taps, long presses, chords with their press-in preview, right clicks,
// pans with fling, pinch zoom and wheel zoom. They run in the grid controller's step.
#pragma once

namespace vornisk {

class oCamera;
class oGridControl;

// The smallest zoom level a pinch or the wheel may set: a cell at most 320 pixels, or about
// 2.2 inches on dense displays.
double scr_zoom_limit();
// Raises the view to the zoom limit, keeping the display's ratio.
void scr_apply_zoom_limit(oCamera& camera);

// Zooms the view by `factor` (above 1 zooms out) keeping the world point (ax, ay) at its
// place on the screen, within the zoom limit; the fit of the camera's end step limits
// zooming out.
void scr_camera_zoom_about(oCamera& camera, double factor, double ax, double ay);

// An uncovered cell whose flagged neighbours match its number: a chord may open the rest.
bool scr_chord_flags_match(const oGridControl& g, int x, int y);
// The chord's press-in preview for this frame: the unflagged cells of the 3 x 3 block of
// (x, y), the cell itself included, press in while it is refreshed and spring back after.
void scr_chord_preview(oGridControl& g, int x, int y);

// With locked 1 or 2: the pass over the five slots, the pans, the pinches and the camera's
// motion with its fling decay. Nothing with locked 0, so a running fling is held.
void scr_board_gestures(oGridControl& g);

// The mouse wheel zooms about the mouse pointer, whatever locked is.
void scr_board_wheel_zoom(oGridControl& g);

} // namespace vornisk

// The density scale of what stands in the window's corners: the board's overlay (gear,
// counters, controls switch) and the settings title bar.
#pragma once

namespace vornisk {

// dpiScale on ordinary windows. On a window too small to hold the corners' pieces apart at
// that size (less than overlayRoom units of dpiScale on a side) they shrink with the window.
inline constexpr double overlayRoom = 180;
double scr_overlay_scale();

} // namespace vornisk

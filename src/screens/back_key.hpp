// The back key of the screens: the phone's back button (key code 8) and, everywhere, Escape.
#pragma once

namespace vornisk {

// True, with the press consumed, when Escape went down in this frame, or the back key where
// `backKeyCounts` (the screens that answer it only on phones say so).
bool scr_take_back_key(bool backKeyCounts);

} // namespace vornisk

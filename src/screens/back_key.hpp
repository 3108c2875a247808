// The back key of the screens: the phone's back button (key code 8) and, everywhere, the
// keys of the back action (Escape unless the player chose others).
#pragma once

namespace vornisk {

// True, with the press consumed, when a key of the back action went down in this frame, or
// the back key where `backKeyCounts` (the screens that answer it only on phones say so).
bool scr_take_back_key(bool backKeyCounts);

} // namespace vornisk

// The screens' back key: the back action's keys (Escape), and the back key where it counts.
#include "screens/back_key.hpp"

#include "core/globals.hpp"
#include "platform/platform.hpp"

namespace vornisk {

bool scr_take_back_key(bool backKeyCounts)
{
    Input& input = *platform().input;
    for (const KeyEvent& event : input.key_events()) {
        if (event.consumed || event.edge != KeyEdge::down) {
            continue;
        }
        if (global.keyBindings.binds(KeyAction::back, event.chord()) || (backKeyCounts && event.key == keyBack)) {
            input.consume_key(event.key);
            return true;
        }
    }
    return false;
}

} // namespace vornisk

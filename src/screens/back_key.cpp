// The screens' back key: Escape, and the back key where it counts.
#include "screens/back_key.hpp"

#include "platform/platform.hpp"

namespace vornisk {

bool scr_take_back_key(bool backKeyCounts)
{
    Input& input = *platform().input;
    for (const int code : {keyEscape, keyBack}) {
        if ((code == keyEscape || backKeyCounts) && input.key_pressed(code)) {
            input.consume_key(code);
            return true;
        }
    }
    return false;
}

} // namespace vornisk

// The input floor, over minefield, look, platform, art and core.
// oInput: the five pointer slots, sampled once per frame into the record every consumer reads.
#pragma once

#include <array>

#include "core/runtime.hpp"
#include "input/camera.hpp"
#include "platform/platform.hpp"

namespace vornisk {

// Which gesture owns a pointer (touchAction). Consumers compare against the numbers.
inline constexpr int actionNone = 0;
inline constexpr int actionPan = 1;
inline constexpr int actionMenuScroll = 2;
inline constexpr int actionPinchLead = 3;
inline constexpr int actionPinchPartner = 4;
inline constexpr int actionSliderDrag = 5;

class oInput : public Object {
public:
    using Slots = std::array<double, pointerSlots>;
    using Flags = std::array<int, pointerSlots>;

    const char* kind() const override { return "oInput"; }
    void begin_step() override;
    void dump(nlohmann::json& fields) const override;

    // Samples every slot: press and release edges, held time, positions.
    void sample();

    // Every field of every slot starts at 0.
    // Current position, world and GUI units.
    Slots touchX{}, touchY{}, touchXGui{}, touchYGui{};
    // 1 in every frame the slot is down; 1 only in the frame it came up.
    Flags touchPressed{}, touchReleased{};
    // Position in the first frame of the current (or the last) press.
    Slots touchPressX{}, touchPressY{}, touchPressXGui{}, touchPressYGui{};
    // Position in the frame the last press ended.
    Slots touchReleaseX{}, touchReleaseY{}, touchReleaseXGui{}, touchReleaseYGui{};
    // Seconds the current (or the last) press has been held.
    Slots touchPressTime{};
    // Claims written by the consumers: the press was used; the gesture owning the pointer.
    Flags touchCompleted{};
    Flags touchAction{};

private:
    Ref<oCamera> camera_;
};

} // namespace vornisk

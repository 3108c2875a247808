// The ids of every picture and font the game draws, shared by the art that makes them and the
// Draw interface that draws them.
#pragma once

#include <cstdint>

namespace vornisk {

// Every picture the game draws. Sizes, origins and frame counts are data of the art
// (art.hpp); the pixels are made by code at start-up.
enum class Sprite : std::uint8_t {
    sMask,
    sSquare,
    sSquareSlightRot,
    sMine,
    sFlag,
    sFlagPole,
    sFlagStand,
    sBackGearAnimation,
    sCircle,
    sCircleShadow,
    sBigFlag,
    sButtonCorner,
    sButtonMiddle,
    sSmallBoxStraight,
    sSliderMask,
    sSliderLine,
    sToggleLine,
    sCircleSmall,
    sIconFlag,
    sIconSquare,
    sIconTimer,
    sIconRecord,
    sDivider,
    sDropshadow,
    sCard,
    count
};
inline constexpr int spriteCount = static_cast<int>(Sprite::count);

// Every font. fMineTextMip0 to 3 are the same lettering, each half the size of the one before.
enum class Font : int {
    fMineTextMip0,
    fMineTextMip1,
    fMineTextMip2,
    fMineTextMip3,
    fLightMenu,
    fMenu,
    fMenuDefault,
    fMenuTitle,
    fMenuScore,
    count
};
inline constexpr int fontCount = static_cast<int>(Font::count);

} // namespace vornisk

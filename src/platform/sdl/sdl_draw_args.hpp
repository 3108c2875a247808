// How the SDL renderer's drawing calls read their arguments: values that must be finite, and
// the colour and opacity of a vertex.
#pragma once

#include <cmath>

#include <SDL2/SDL.h>

#include "platform/draw.hpp"

namespace vornisk {

inline SDL_Color vertex_color(Color color, double alpha)
{
    return SDL_Color{color.r, color.g, color.b, quad_alpha(alpha)};
}

inline bool usable(double value)
{
    return std::isfinite(value);
}

// Each value times 0 is 0 when finite and NaN otherwise: one test covers all five.
inline bool all_usable(double a, double b, double c, double d, double e)
{
    return std::isfinite(a * 0 + b * 0 + c * 0 + d * 0 + e * 0);
}
// The same for the float values of a run's items, without widening each to double.
inline bool all_usable(float a, float b, float c, float d, float e)
{
    return std::isfinite(a * 0 + b * 0 + c * 0 + d * 0 + e * 0);
}

} // namespace vornisk

// Numeric utilities for smoothed motion: exponential and constant-speed approach, wrapping, compression.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <numbers>

namespace vornisk {

// Frame-rate-independent exponential approach: with t = k * frame time every frame, the
// share base^(k * T) of the distance to b is left after T seconds, whatever the frame rate.
inline double lerp_time(double a, double b, double base, double t)
{
    return a + (b - a) * std::clamp(1 - std::pow(base, t), 0.0, 1.0);
}

// Moves a toward b by step and lands exactly on b, so callers can test completion with ==.
inline double value_shift(double a, double b, double step)
{
    if (a < b) {
        return std::min(a + step, b);
    }
    return std::max(a - step, b);
}

// Floored remainder: for n > 0 the result lies in [0, n), also for negative a (-1 wraps to
// n - 1), as a slider's index wraps around its entries. n = 0 (nothing to wrap around) gives 0.
inline double mod_negative(double a, double n)
{
    if (n == 0) {
        return 0;
    }
    // fmod is exact; only the final wrap can round, and a tiny negative a would land on n
    // itself, one past the last entry.
    double r = std::fmod(a, n);
    if (r != 0 && (r < 0) != (n < 0)) {
        r += n;
        if (r == n) {
            r = std::nextafter(n, 0.0);
        }
    }
    return r;
}

template <std::signed_integral I>
I mod_negative(I a, I n)
{
    if (n == 0) {
        return 0;
    }
    I r = static_cast<I>(a % n);
    if (r != 0 && (r < 0) != (n < 0)) {
        r = static_cast<I>(r + n);
    }
    return r;
}

// Logarithmic compression, symmetric about 0: small values pass almost linearly (times
// 1 / ln 2), large ones grow only with the logarithm. k = 0 gives that linear limit.
inline double value_suppress(double v, double k)
{
    if (k == 0) {
        return v / std::numbers::ln2;
    }
    if (v > 0) {
        return std::log2(v * k + 1) / k;
    }
    return -std::log2(-v * k + 1) / k;
}

} // namespace vornisk

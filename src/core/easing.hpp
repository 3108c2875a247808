// Easing curves: start, end and an unclamped time mapped to a value between (or beyond) them.
#pragma once

namespace vornisk {

// Time is not clamped: times before 0 or past the duration continue the formula, which some
// animations rely on to wait (negative time) or to settle. A zero duration counts as finished.
double ease_quadIn(double start, double end, double time, double duration);
double ease_quadOut(double start, double end, double time, double duration);
double ease_quadInOut(double start, double end, double time, double duration);
// Overshoots end before settling on it; the larger s, the larger the overshoot.
double ease_backOut(double start, double end, double time, double duration, double s);
double ease_backInOut(double start, double end, double time, double duration, double s);
// At time 0 this gives start + (end - start) / 1024, not start.
double ease_expoIn(double start, double end, double time, double duration);

// There-and-back pulses: from start to end at `peek`, and back to start at `total`.
double ease_quadOut_peek(double start, double end, double current, double peek, double total);
double ease_quadInOut_peek(double start, double end, double current, double peek, double total);

} // namespace vornisk

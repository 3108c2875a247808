// Easing curves (Penner's equations, with the time left unclamped).
#include "core/easing.hpp"

#include <cmath>

namespace vornisk {

namespace {
// A zero duration would divide by zero and spread NaN into positions and scales; an
// animation of no length is simply over.
double progress(double time, double duration)
{
    return duration != 0 ? time / duration : 1;
}
} // namespace

double ease_quadIn(double start, double end, double time, double duration)
{
    const double u = progress(time, duration);
    // Halfway through, u is 0.5 and a quarter of the change is done.
    return start + (end - start) * u * u;
}

double ease_quadOut(double start, double end, double time, double duration)
{
    const double u = progress(time, duration);
    return start - (end - start) * u * (u - 2);
}

double ease_quadInOut(double start, double end, double time, double duration)
{
    const double change = end - start;
    const double v = 2 * progress(time, duration);
    if (v < 1) {
        return start + change / 2 * v * v;
    }
    // The halves meet at v = 1: w is 0 and the bracket -1, which gives start + change / 2, as the
    // first half does.
    const double w = v - 1;
    return start - change / 2 * (w * (w - 2) - 1);
}

double ease_backOut(double start, double end, double time, double duration, double s)
{
    const double w = progress(time, duration) - 1;
    // w runs from -1 to 0. At -1 the bracket is -1 + 1 = 0, giving start; at 0 it is 1, giving
    // end.
    return start + (end - start) * (w * w * ((s + 1) * w + s) + 1);
}

double ease_backInOut(double start, double end, double time, double duration, double s)
{
    const double change = end - start;
    // Both halves must use the same s2: it cancels out at v = 1, so each gives start + change / 2
    // there.
    const double s2 = s * 1.525;
    const double v = 2 * progress(time, duration);
    if (v < 1) {
        return start + change / 2 * (v * v * ((s2 + 1) * v - s2));
    }
    const double w = v - 2;
    return start + change / 2 * (w * w * ((s2 + 1) * w + s2) + 2);
}

double ease_expoIn(double start, double end, double time, double duration)
{
    return start + (end - start) * std::exp2(10 * (progress(time, duration) - 1));
}

double ease_quadOut_peek(double start, double end, double current, double peek, double total)
{
    if (current < peek) {
        return ease_quadOut(start, end, current, peek);
    }
    // The way back is the same curve with its ends swapped and its clock restarted at the peak:
    // with peek 2 and total 6, current 4 is halfway through a return of length 4.
    return ease_quadOut(end, start, current - peek, total - peek);
}

double ease_quadInOut_peek(double start, double end, double current, double peek, double total)
{
    if (current < peek) {
        return ease_quadInOut(start, end, current, peek);
    }
    return ease_quadInOut(end, start, current - peek, total - peek);
}

} // namespace vornisk

// Time texts of the timer and of the screens' game and record times.
#pragma once

#include <string>

namespace vornisk {

// Whole seconds, cut (never rounded up): "7", "1:05", "1:01:01". Negative or non-finite
// times read "0".
std::string scr_get_formatted_time(double seconds);

// The same with hundredths: "12.50", "1:05.37"; a whole number of seconds adds nothing ("12").
// The hundredths are cut once from the time and the seconds taken from the same count, so a
// time never reads less than a shorter one (12.996 reads "12.99").
std::string scr_get_formatted_time_hundredths(double seconds);

} // namespace vornisk

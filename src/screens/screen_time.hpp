// Time texts of the screens: a play time in whole seconds, and with hundredths.
#pragma once

#include <string>

namespace vornisk {

// "7", "1:05", "1:00:00".
std::string screen_time_text(double seconds);
// The whole seconds and two digits of hundredths, both from one floor of 100 t, so a time
// never reads less than a shorter one: 12.996 reads "12.99", 9.5 "9.50", 12 "12".
std::string screen_time_hundredths(double seconds);

} // namespace vornisk

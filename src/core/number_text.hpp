// Reading a whole word as a finite decimal number, the same on every standard library.
#pragma once

#include <optional>
#include <string_view>

namespace vornisk {

// The word read as std::from_chars reads a double (no leading space or '+', no hexadecimal),
// when all of it is one finite number in range; nothing otherwise.
std::optional<double> finite_number(std::string_view word);

// The same through strtod, for standard libraries whose from_chars reads no floating point
// (the web build's); finite_number uses it there. Declared for the tests.
std::optional<double> finite_number_by_strtod(std::string_view word);

} // namespace vornisk

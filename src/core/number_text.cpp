// Reading a whole word as a finite decimal number.
#include "core/number_text.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vornisk {

std::optional<double> finite_number_by_strtod(std::string_view word)
{
    // strtod also takes what from_chars refuses: leading space, a '+' and hexadecimal.
    const std::size_t digits = word.starts_with('-') ? 1 : 0;
    // The size test refuses "" and "-" and must come first, since word[digits] is read right after
    // it.
    if (word.size() <= digits || word[digits] == '+' || word[digits] == '-' || word[0] == '+') {
        return std::nullopt;
    }
    const char first = word[digits];
    // The letters i and n let "inf" and "nan" through to strtod, whose result the isfinite test
    // then refuses.
    const bool numberStart = (first >= '0' && first <= '9') || first == '.' || first == 'i' || first == 'I' ||
                             first == 'n' || first == 'N';
    const bool hex = word.size() > digits + 1 && first == '0' && (word[digits + 1] == 'x' || word[digits + 1] == 'X');
    if (!numberStart || hex) {
        return std::nullopt;
    }
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string text(word);
    char* end = nullptr;
    // strtod sets errno only on failure, so an old ERANGE would refuse a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> finite_number(std::string_view word)
{
#if defined(__cpp_lib_to_chars)
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end must be the word's end: "12px" parses as 12 but stops after two characters and is
    // refused.
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
#else
    return finite_number_by_strtod(word);
#endif
}

} // namespace vornisk

// Text splitting for the file readers.
#include "core/collections.hpp"

namespace vornisk {

std::vector<std::string> string_split(std::string_view text, std::string_view separator, bool ignore)
{
    std::vector<std::string> pieces;
    // An empty separator is found everywhere and would never consume the text.
    if (separator.empty()) {
        if (!text.empty()) {
            pieces.emplace_back(text);
        }
        return pieces;
    }
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text);
            break;
        }
        if (at > 0 || !ignore) {
            pieces.emplace_back(text.substr(0, at));
        }
        text.remove_prefix(at + separator.size());
    }
    return pieces;
}

} // namespace vornisk

// Base64 of byte buffers (RFC 4648, standard alphabet, padded with "=").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornisk {

std::string base64_encode(std::span<const std::uint8_t> bytes);
// Appends the Base64 text of the bytes to `out`.
void base64_append(std::string& out, std::span<const std::uint8_t> bytes);

// The bytes of a padded Base64 text; nothing when the text is not one (a character outside
// the alphabet, a length that is not a multiple of four, "=" anywhere but at the end).
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

} // namespace vornisk

// Escaping of text for a terminal.
#include "core/printable.hpp"

#include <cstdint>

namespace vornisk {

namespace {
// The length of the valid UTF-8 sequence of a code point above U+009F at text[i], or 0.
std::size_t shown_sequence(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length = 0;
    std::uint32_t point = 0;
    // C0 and C1 could only start overlong forms, and leads above F4 only code points past
    // U+10FFFF, so they count as no lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each following byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        point = (point << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // U+0080 to U+009F are the C1 controls (U+009B starts a control sequence on some terminals).
    if (overlong || surrogate || point > 0x10FFFF || point <= 0x9F) {
        return 0;
    }
    return length;
}
} // namespace

// maxBytes limits the bytes read, not the result's length: an escaped byte takes four characters,
// and the closing size note comes on top.
std::string printable_text(std::string_view text, std::size_t maxBytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    const std::size_t end = text.size() < maxBytes ? text.size() : maxBytes;
    std::string shown;
    shown.reserve(end + 16);
    std::size_t i = 0;
    while (i < end) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
            ++i;
            continue;
        }
        // shown_sequence looks as far as the whole text, so the second test stops a character from
        // crossing the cut. With maxBytes 1, C3 A9 becomes "\xc3... (2 bytes)".
        if (const std::size_t length = shown_sequence(text, i); length > 0 && i + length <= end) {
            shown.append(text.substr(i, length));
            i += length;
            continue;
        }
        // Only one byte is escaped before looking again, so valid text after a broken sequence
        // still shows. A newline becomes "\x0a", which keeps the result on one line.
        shown += "\\x";
        shown += hex[c >> 4];
        shown += hex[c & 0xF];
        ++i;
    }
    if (end < text.size()) {
        shown += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return shown;
}

} // namespace vornisk

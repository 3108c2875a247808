// Base64 of byte buffers.
#include "persist/base64.hpp"

#include <array>

namespace vornisk {

namespace {
// Turns bytes into Base64 text and back, three bytes to four characters. Encoding packs each group
// into a 24-bit number and looks up its 6-bit slices here; decoding uses a reverse table built
// from this same alphabet at compile time, so the two directions cannot disagree.
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t notBase64 = -1;

constexpr std::array<std::int8_t, 256> make_decode_table()
{
    std::array<std::int8_t, 256> table{};
    // Every byte outside the alphabet keeps this mark, "=" included, so padding in a wrong place
    // fails the ordinary lookup in base64_decode.
    table.fill(notBase64);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}
constexpr std::array<std::int8_t, 256> decodeTable = make_decode_table();
} // namespace

void base64_append(std::string& out, std::span<const std::uint8_t> bytes)
{
    const std::size_t start = out.size();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. The loop then writes
    // through p without growing the string.
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* p = out.data() + start;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        p[0] = alphabet[(v >> 18) & 63];
        p[1] = alphabet[(v >> 12) & 63];
        p[2] = alphabet[(v >> 6) & 63];
        p[3] = alphabet[v & 63];
        p += 4;
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Left-over bytes sit at the top and the missing bits are zero: the single byte 0x4D
        // becomes "TQ==".
        std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) {
            v |= std::uint32_t{bytes[i + 1]} << 8;
        }
        p[0] = alphabet[(v >> 18) & 63];
        p[1] = alphabet[(v >> 12) & 63];
        p[2] = rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        p[3] = '=';
    }
}

std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    std::string out;
    base64_append(out, bytes);
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t pad = last ? padding : 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::int8_t d = 0;
            // Padded places skip the lookup and add six zero bits, so the bytes below still sit at
            // fixed shifts.
            if (k < 4 - pad) {
                d = decodeTable[static_cast<unsigned char>(text[i + k])];
                if (d == notBase64) {
                    return std::nullopt;
                }
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) {
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        if (pad < 1) {
            out.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return out;
}

} // namespace vornisk

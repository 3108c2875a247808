// Eight byte cells of a grid read and written as one 64-bit word, for whole-board passes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace vornisk::byte_words {

inline constexpr std::uint64_t lowBits = 0x0101010101010101ULL;
inline constexpr std::uint64_t sevenBits = 0x7F7F7F7F7F7F7F7FULL;
// Byte k of a word is the cell at offset k only when the low byte comes first in memory.
inline constexpr bool packed = std::endian::native == std::endian::little;

inline std::uint64_t load8(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store8(std::uint8_t* p, std::uint64_t v)
{
    std::memcpy(p, &v, sizeof v);
}

// 1 in each byte that is not 0, else 0.
inline std::uint64_t nonzero8(std::uint64_t v)
{
    return ((((v & sevenBits) + sevenBits) | v) >> 7) & lowBits;
}

} // namespace vornisk::byte_words

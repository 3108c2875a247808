// The packed grids of the saved game.
#include "persist/packed_grid.hpp"

#include <algorithm>
#include <cstring>

namespace vornisk {

std::size_t packed_grid_bytes(int width, int height)
{
    const std::size_t cells = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    return (cells + 7) / 8;
}

namespace {
std::size_t band_count(int height)
{
    return (static_cast<std::size_t>(std::max(height, 0)) + 7) / 8;
}

std::uint64_t load8(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// 1 in each byte that is not 0, else 0.
std::uint64_t nonzero8(std::uint64_t v)
{
    constexpr std::uint64_t lowBits = 0x0101010101010101ULL;
    constexpr std::uint64_t sevenBits = 0x7F7F7F7F7F7F7F7FULL;
    return ((((v & sevenBits) + sevenBits) | v) >> 7) & lowBits;
}

// band[c] gets bit `shift` from the lowest where row[c] is not 0, for `count` cells: sixteen
// cells a step where the compiler has vectors (SSE2, NEON), eight in a word elsewhere. No
// branch on the cells: on a board of random mines it would guess wrong half the time.
void or_row_bits(std::uint8_t* band, const std::uint8_t* row, std::size_t count, unsigned shift)
{
    std::size_t c = 0;
#if defined(__GNUC__)
    using Lanes = std::uint8_t __attribute__((vector_size(16)));
    const Lanes zero{};
    Lanes bit;
    std::memset(&bit, static_cast<int>(1u << shift), sizeof bit);
    for (; c + sizeof(Lanes) <= count; c += sizeof(Lanes)) {
        Lanes cells;
        Lanes bits;
        std::memcpy(&cells, row + c, sizeof cells);
        std::memcpy(&bits, band + c, sizeof bits);
        bits |= reinterpret_cast<Lanes>(cells != zero) & bit;
        std::memcpy(band + c, &bits, sizeof bits);
    }
#endif
    // Each byte's 0 or 1 moves within its byte: the same on either byte order.
    for (; c + 8 <= count; c += 8) {
        const std::uint64_t bits = load8(band + c) | nonzero8(load8(row + c)) << shift;
        std::memcpy(band + c, &bits, sizeof bits);
    }
    for (; c < count; ++c) {
        band[c] |= static_cast<std::uint8_t>((row[c] != 0 ? 1u : 0u) << shift);
    }
}

// ORs the eight bits of `b` into the packed bits from bit n on, the first in the highest.
void put_bits(std::uint8_t* out, std::size_t bytes, std::size_t n, std::uint8_t b)
{
    const std::size_t at = n / 8;
    const unsigned shift = n % 8;
    out[at] |= static_cast<std::uint8_t>(b >> shift);
    // Bits past the board are 0: the byte after the last is never needed.
    if (shift != 0 && at + 1 < bytes) {
        out[at + 1] |= static_cast<std::uint8_t>(b << (8 - shift));
    }
}

// The packed bits, which are 0 when called, of the board the bands hold: column x's byte of
// band b is the file's byte x * bands + b when the height is a multiple of eight, so packing
// is a transpose of the bands, made in tiles that stay in the cache; the bits of other
// heights straddle bytes.
void pack_bands(const CellBands& bands, std::uint8_t* out)
{
    const auto w = static_cast<std::size_t>(bands.width);
    const auto h = static_cast<std::size_t>(bands.height);
    const std::size_t count = band_count(bands.height);
    const std::uint8_t* in = bands.bytes.data();
    if (h % 8 != 0) {
        const std::size_t bytes = packed_grid_bytes(bands.width, bands.height);
        for (std::size_t x = 0; x < w; ++x) {
            for (std::size_t b = 0; b < count; ++b) {
                put_bits(out, bytes, x * h + 8 * b, in[b * w + x]);
            }
        }
        return;
    }
    constexpr std::size_t tile = 64;
    for (std::size_t b0 = 0; b0 < count; b0 += tile) {
        const std::size_t b1 = std::min(count, b0 + tile);
        for (std::size_t x0 = 0; x0 < w; x0 += tile) {
            const std::size_t x1 = std::min(w, x0 + tile);
            for (std::size_t x = x0; x < x1; ++x) {
                for (std::size_t b = b0; b < b1; ++b) {
                    out[x * count + b] = in[b * w + x];
                }
            }
        }
    }
}
} // namespace

void cell_bands_of(const Grid<std::uint8_t>& grid, int width, int height, CellBands& into)
{
    into.width = std::max(width, 0);
    into.height = std::max(height, 0);
    const auto w = static_cast<std::size_t>(into.width);
    const auto h = static_cast<std::size_t>(into.height);
    // Kept at its size, the buffer is not allocated again.
    into.bytes.resize(band_count(into.height) * w);
    std::uint8_t* band = into.bytes.data();
    if (grid.width() == width && grid.height() == height) {
        const std::uint8_t* cells = grid.values().data();
        for (std::size_t y0 = 0; y0 < h; y0 += 8, band += w) {
            // The band is written while its eight rows are read: it stays in the cache.
            std::memset(band, 0, w);
            const std::size_t rows = std::min<std::size_t>(8, h - y0);
            for (std::size_t k = 0; k < rows; ++k) {
                or_row_bits(band, cells + (y0 + k) * w, w, static_cast<unsigned>(7 - k));
            }
        }
        return;
    }
    std::fill(into.bytes.begin(), into.bytes.end(), std::uint8_t{0});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (grid.inside(x, y) && grid.get(x, y) != 0) {
                band[static_cast<std::size_t>(y / 8) * w + static_cast<std::size_t>(x)] |=
                    static_cast<std::uint8_t>(0x80u >> (y % 8));
            }
        }
    }
}

void append_packed(std::vector<std::uint8_t>& buffer, const CellBands& bands)
{
    const std::size_t start = buffer.size();
    buffer.resize(start + packed_grid_bytes(bands.width, bands.height), 0);
    pack_bands(bands, buffer.data() + start);
}

void buffer_write_bool_grid(std::vector<std::uint8_t>& buffer, const Grid<std::uint8_t>& grid, int width, int height)
{
    CellBands bands;
    cell_bands_of(grid, width, height, bands);
    append_packed(buffer, bands);
}

bool buffer_read_bool_grid(std::span<const std::uint8_t> bytes, Grid<std::uint8_t>& grid, int width, int height)
{
    if (bytes.size() < packed_grid_bytes(width, height)) {
        return false;
    }
    grid.resize(width, height);
    std::size_t n = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y, ++n) {
            grid.set(x, y, static_cast<std::uint8_t>((bytes[n / 8] >> (7 - n % 8)) & 1u));
        }
    }
    return true;
}

} // namespace vornisk

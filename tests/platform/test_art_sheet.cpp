// The art sheet and the icon written by the binary: exit code, a PNG of the expected size,
// shrinking, an unwritable file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

// Width and height from a PNG's header chunk; 0 x 0 when the file is no PNG.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A missing file or one under 24 bytes fails the read, so it ends as 0 x 0 too. Only the three
    // letters of the signature are compared.
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return {0, 0};
    }
    // PNG stores its numbers with the high byte first: 00 00 08 00 is 8 << 8 = 2048. Each byte is
    // widened before the shift, since a plain byte would become a signed int and 24 places could
    // reach its sign bit.
    const auto word = [&header](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // 16 and the height at 20.
    return {word(16), word(20)};
}

TEST(ArtSheet, IsWrittenWholeOrShrunkToTheGivenSize)
{
    const auto full = test::run_binary("art-sheet", "--headless --art-sheet sheet.png", "");
    ASSERT_EQ(full.exitCode, 0) << full.output;
    const auto [width, height] = png_size(full.folder / "sheet.png");
    EXPECT_EQ(width, 2048u);
    EXPECT_GT(height, 1000u);

    const auto small = test::run_binary("art-sheet-small", "--headless --art-sheet small.png --window 512x4000", "");
    ASSERT_EQ(small.exitCode, 0) << small.output;
    const auto [smallWidth, smallHeight] = png_size(small.folder / "small.png");
    EXPECT_EQ(smallWidth, 512u);
    // 512 is a quarter of 2048, so the height is held to a quarter of the full sheet's, not to the
    // 4000 asked for, with one pixel left for rounding.
    EXPECT_NEAR(static_cast<double>(smallHeight), height / 4.0, 1);

    const auto unwritable = test::run_binary("art-sheet-bad", "--headless --art-sheet no/such/dir/sheet.png", "");
    EXPECT_EQ(unwritable.exitCode, 1);
    // Exit code 1 alone could come from another failure; the message ties it to the write.
    EXPECT_NE(unwritable.output.find("cannot write the art sheet"), std::string::npos) << unwritable.output;
}

TEST(AppIcon, IsWrittenAtTheAskedSizeWithoutADisplay)
{
    // Unlike the sheet's runs, this one passes no --headless.
    const auto icon = test::run_binary("app-icon", "--icon 48 icon.png", "");
    ASSERT_EQ(icon.exitCode, 0) << icon.output;
    EXPECT_EQ(png_size(icon.folder / "icon.png"), std::make_pair(48u, 48u));

    const auto unwritable = test::run_binary("app-icon-bad", "--icon 48 no/such/dir/icon.png", "");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.output.find("cannot write the icon"), std::string::npos) << unwritable.output;
}

} // namespace
} // namespace vornisk

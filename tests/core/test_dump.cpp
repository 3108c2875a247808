// The dump's grids: written straight into the file, they read back as the JSON tree form.
#include <gtest/gtest.h>

#include <sstream>

#include "core/dump.hpp"

namespace vornisk {
namespace {

using nlohmann::json;

template <class T>
json streamed(const Grid<T>& grid, const std::string& around)
{
    std::ostringstream out;
    StreamedGrids grids;
    json tree = json::parse(around);
    tree["grid"] = grid_to_json(grid);
    grids.write(tree.dump(1), out);
    return json::parse(out.str());
}

TEST(DumpGrids, StreamedGridsReadBackAsTheTreeForm)
{
    Grid<std::uint8_t> digits(3, 2);
    digits.set(0, 0, 9);
    digits.set(2, 1, 1);
    Grid<float> reals(2, 3);
    reals.set(1, 2, 0.25f);
    reals.set(0, 0, 12);
    const Grid<std::uint8_t> tall(1, 5000);
    const Grid<std::uint8_t> none;
    // A text that looks like a placeholder but is none stays as it is.
    const std::string around = R"({"theme": "\u0001grid@1#0", "list": [1, 2]})";

    EXPECT_EQ(streamed(digits, around)["grid"], json({"900", "001"}));
    EXPECT_EQ(streamed(reals, around)["grid"], json::parse("[[12.0, 0.0], [0.0, 0.0], [0.0, 0.25]]"));
    EXPECT_EQ(streamed(tall, around)["grid"], grid_to_json(tall));
    EXPECT_EQ(streamed(none, around)["grid"], json::array());
    EXPECT_EQ(streamed(digits, around)["theme"], "\x01grid@1#0");
    EXPECT_EQ(streamed(digits, around)["list"], json({1, 2}));
}

TEST(DumpGrids, ATallBoardCostsAFewBytesPerCell)
{
    const Grid<std::uint8_t> tall(1, 100000);
    std::ostringstream out;
    StreamedGrids grids;
    const json tree = {{"grid", grid_to_json(tall)}};
    grids.write(tree.dump(1), out);
    EXPECT_LT(out.str().size(), 5u * 100000u);
}

} // namespace
} // namespace vornisk

// Finding the data folder from the program's own folder: installed, in the build tree, named
// outright, or nowhere (a message that names every place looked at).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/asset_dir.hpp"

namespace vornisk {
namespace {

namespace fs = std::filesystem;

class AssetDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("vornisk-asset-dir-" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path with_fonts(const fs::path& dir)
    {
        fs::create_directories(root_ / dir / "fonts");
        return root_ / dir;
    }
    fs::path folder(const fs::path& dir)
    {
        fs::create_directories(root_ / dir);
        return root_ / dir;
    }
    std::optional<fs::path> find(const fs::path& exeDir, const char* override = nullptr)
    {
        error_.clear();
        return find_asset_dir(exeDir, "../share/vornisk", override, error_);
    }

    fs::path root_;
    std::string error_;
};

TEST_F(AssetDir, FoundBesideTheInstalledOrTheBuiltProgram)
{
    // Installed: <prefix>/bin/vornisk and <prefix>/share/vornisk, wherever the prefix lies.
    const fs::path installed = with_fonts("usr/share/vornisk");
    EXPECT_EQ(find(folder("usr/bin")), installed);
    // The build tree: assets/ beside the game, and one level up for tests and benchmarks.
    const fs::path built = with_fonts("build/assets");
    EXPECT_EQ(find(root_ / "build"), built);
    EXPECT_EQ(find(folder("build/tests")), built);
    // Both layouts at once: the installed one wins.
    with_fonts("usr/bin/assets");
    EXPECT_EQ(find(root_ / "usr/bin"), installed);
}

TEST_F(AssetDir, AnOverrideIsTakenOrRefusedWithoutFallingBack)
{
    with_fonts("build/assets");
    const fs::path elsewhere = with_fonts("elsewhere");
    EXPECT_EQ(find(root_ / "build", elsewhere.c_str()), elsewhere);
    // An empty variable counts as unset.
    EXPECT_EQ(find(root_ / "build", ""), root_ / "build/assets");

    const fs::path empty = folder("empty");
    EXPECT_FALSE(find(root_ / "build", empty.c_str()));
    EXPECT_NE(error_.find(empty.string()), std::string::npos) << error_;
    EXPECT_NE(error_.find(assetDirVariable), std::string::npos) << error_;
}

TEST_F(AssetDir, NoneFoundNamesEveryPlaceLookedAt)
{
    // A fonts file where a folder belongs does not count.
    folder("usr/share/vornisk");
    std::ofstream(root_ / "usr/share/vornisk/fonts") << "not a folder";
    const fs::path exeDir = folder("usr/bin");
    EXPECT_FALSE(find(exeDir));
    for (const fs::path& place : asset_dir_candidates(exeDir, "../share/vornisk")) {
        EXPECT_NE(error_.find(place.string()), std::string::npos) << error_;
    }
    EXPECT_NE(error_.find("cannot find the game's fonts"), std::string::npos) << error_;
}

} // namespace
} // namespace vornisk

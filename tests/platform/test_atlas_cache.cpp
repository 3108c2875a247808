// The cached atlas: its file is taken only when whole and made by this art, a damaged or
// foreign one is made again, and the pictures drawn from a cached atlas are the fresh ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "art/art.hpp"
#include "platform/sdl/sdl_atlas_cache.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace vornisk {
namespace {

namespace fs = std::filesystem;

// Two frames (one with a smaller copy) and the white block, boxes filled with their index.
AtlasCacheContent small_content()
{
    AtlasCacheContent content;
    content.pageWidth = 64;
    content.pageHeight = 64;
    content.frameSlots = 3;
    content.levelSlots = 1;
    content.frameLevels = {{0, 1}, {0, 0}};
    content.entries = {{0, 0, 8, 6, 0}, {0, 1, 4, 3, 0}, {1, 0, 5, 5, 0}, {2, 0, 4, 4, 0}};
    for (std::size_t i = 0; i < content.entries.size(); ++i) {
        const AtlasCacheEntry& e = content.entries[i];
        content.texels.append(atlas_box_bytes(e.width, e.height), static_cast<char>('a' + i));
    }
    return content;
}

TEST(AtlasCacheFile, RoundTripsItsTablesAndBoxes)
{
    const AtlasCacheContent made = small_content();
    AtlasCacheContent read;
    std::string reason;
    ASSERT_TRUE(atlas_cache_decode(atlas_cache_encode(AtlasCacheContent(made)), 64, 64, 2, read, reason)) << reason;
    EXPECT_EQ(read.frameLevels, made.frameLevels);
    ASSERT_EQ(read.entries.size(), made.entries.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < made.entries.size(); ++i) {
        const AtlasCacheEntry& e = read.entries[i];
        EXPECT_EQ(e.slot, made.entries[i].slot);
        EXPECT_EQ(e.level, made.entries[i].level);
        const std::size_t bytes = atlas_box_bytes(e.width, e.height);
        EXPECT_EQ(read.texels.substr(e.offset, bytes), made.texels.substr(at, bytes));
        at += bytes;
    }
}

// Every damage is refused with a reason, never read past the file's end.
TEST(AtlasCacheFile, RefusesForeignDamagedAndInconsistentFiles)
{
    const std::string good = atlas_cache_encode(small_content());
    // The same file when the texels' string had room reserved for the rest.
    AtlasCacheContent reserved = small_content();
    reserved.texels.reserve(reserved.texels.size() + atlas_cache_overhead(2, 4));
    EXPECT_EQ(atlas_cache_encode(std::move(reserved)), good);
    const auto changed = [](AtlasCacheContent content, const std::function<void(AtlasCacheContent&)>& change) {
        change(content);
        return atlas_cache_encode(std::move(content));
    };
    const auto flipped = [&good](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int pageSize;
        int frames;
    };
    const Case cases[] = {
        {"empty", "", 64, 2},
        {"another program's file", std::string("PNG\r\n\x1a\n") + std::string(200, 'x'), 64, 2},
        {"cut short", good.substr(0, good.size() - 1), 64, 2},
        {"a byte too many", good + "x", 64, 2},
        {"a texel changed", flipped(good.size() - 7), 64, 2},
        {"a table changed", flipped(64), 64, 2},
        {"the key changed", flipped(9), 64, 2},
        {"another page size", good, 128, 2},
        {"another number of frames", good, 64, 3},
        {"an entry outside the page", changed(small_content(), [](auto& c) { c.entries[0].width = 63; }), 64, 2},
        {"a slot outside the table", changed(small_content(), [](auto& c) { c.entries[2].slot = 3; }), 64, 2},
        {"an image given twice", changed(small_content(), [](auto& c) { c.entries[2].slot = 0; }), 64, 2},
        {"levels outside the table", changed(small_content(), [](auto& c) { c.frameLevels[1] = {1, 1}; }), 64, 2},
        {"texels missing", changed(small_content(), [](auto& c) { c.texels.resize(c.texels.size() - 4); }), 64, 2},
    };
    for (const Case& c : cases) {
        AtlasCacheContent read;
        std::string reason;
        EXPECT_FALSE(atlas_cache_decode(c.bytes, c.pageSize, c.pageSize, c.frames, read, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

// The game's atlas through the headless renderer, with a cache directory of its own.
class AtlasCacheRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vornisk-atlas-cache-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        const char* before = std::getenv("VORNISK_CACHE_DIR");
        previousCacheDir = before != nullptr ? before : "";
        ::setenv("VORNISK_CACHE_DIR", (folder / "cache").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("VORNISK_CACHE_DIR", previousCacheDir.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Every frame of every picture drawn at its own size and at a third (from the smaller
    // copies), in as many frames as they take; the pixels of each. `fromCache` says where the
    // pictures came from.
    std::vector<std::vector<std::uint8_t>> draw_every_picture(bool& fromCache)
    {
        SdlBackend backend;
        SdlOptions options;
        options.headless = true;
        options.windowWidth = 1400;
        options.windowHeight = 900;
        options.dataDir = (folder / "data").string();
        std::string error;
        EXPECT_TRUE(backend.open(options, error)) << error;
        std::vector<std::vector<std::uint8_t>> shots;
        double x = 0, y = 0, shelf = 0;
        backend.begin_frame();
        backend.clear(color_hex(0x204060));
        const auto shoot = [&] {
            SdlBackend::FramePixels pixels;
            EXPECT_TRUE(backend.read_frame(pixels, error)) << error;
            shots.push_back(std::move(pixels.rgba));
            backend.end_frame();
            backend.begin_frame();
            backend.clear(color_hex(0x204060));
            x = y = shelf = 0;
        };
        for (double scale : {1.0, 1.0 / 3}) {
            for (int s = 0; s < spriteCount; ++s) {
                const auto sprite = static_cast<Sprite>(s);
                for (int f = 0; f < sprite_info(sprite).frames; ++f) {
                    const double w = sprite_frame_width(sprite, f) * scale + 2;
                    const double h = sprite_frame_height(sprite, f) * scale + 2;
                    if (x + w > options.windowWidth) {
                        x = 0;
                        y += shelf;
                        shelf = 0;
                    }
                    if (y + h > options.windowHeight) {
                        shoot();
                    }
                    backend.picture(sprite, f, x + 1 + sprite_frame_origin_x(sprite, f) * scale,
                                    y + 1 + sprite_frame_origin_y(sprite, f) * scale, scale, scale, 0, colorWhite, 1);
                    x += w;
                    shelf = std::max(shelf, h);
                }
            }
        }
        shoot();
        backend.end_frame();
        // The pictures are made (or read) when first drawn.
        fromCache = backend.renderer().pictures_from_cache();
        backend.close();
        return shots;
    }

    fs::path cache_file() const { return folder / "cache" / atlasCacheFile; }

    fs::path folder;
    std::string previousCacheDir;
};

TEST_F(AtlasCacheRun, CachedPicturesAreTheFreshOnesAndDamagedFilesAreMadeAgain)
{
    bool fromCache = true;
    const auto fresh = draw_every_picture(fromCache);
    EXPECT_FALSE(fromCache);
    ASSERT_TRUE(fs::is_regular_file(cache_file()));

    EXPECT_EQ(draw_every_picture(fromCache), fresh);
    EXPECT_TRUE(fromCache);

    // A damaged file (one texel changed) and another program's file are not used; the
    // pictures are made again and the file written anew, whole.
    const std::function<void()> damages[] = {
        [this] {
            std::fstream file(cache_file(), std::ios::in | std::ios::out | std::ios::binary);
            const auto middle = static_cast<std::streamoff>(fs::file_size(cache_file()) / 2);
            file.seekg(middle);
            const char was = static_cast<char>(file.get());
            file.seekp(middle);
            file.put(static_cast<char>(was ^ 0x5a));
        },
        [this] { std::ofstream(cache_file(), std::ios::trunc) << "not an atlas"; },
    };
    for (const auto& damage : damages) {
        damage();
        EXPECT_EQ(draw_every_picture(fromCache), fresh);
        EXPECT_FALSE(fromCache);
        EXPECT_EQ(draw_every_picture(fromCache), fresh);
        EXPECT_TRUE(fromCache);
    }
}

} // namespace
} // namespace vornisk

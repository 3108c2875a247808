// Every frame of every picture, made by the art code at start-up and packed into atlas
// pages with its smaller copies (each half the size of the one before, for drawing at small
// scales without aliasing), plus one white block that filled rectangles are drawn with.
#pragma once

#include <array>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "art/art.hpp"
#include "platform/sdl/sdl_atlas.hpp"
#include "platform/sdl/sdl_atlas_cache.hpp"

namespace vornisk {

// What drawing one frame needs, in one place: its size and origin in its own pixels, and
// where it lies in the atlas.
struct FrameQuad {
    float width = 0;
    float height = 0;
    float originX = 0;
    float originY = 0;
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
    int page = -1;
    // The smaller copies: level k (1..levels) is at levelUv[firstLevel + k - 1].
    int firstLevel = 0;
    int levels = 0;
};

// Where one smaller copy of a frame lies.
struct LevelUv {
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
    int page = -1;
};

class SpriteAtlas {
public:
    // The pictures go into `pages` (shared with the glyphs, which take the room left).
    explicit SpriteAtlas(AtlasPages& pages) : pages_(pages) {}
    // Waits for the cache file being written.
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Makes and packs every frame and keeps them through the glyphs' clearing; false when a
    // frame does not fit. Again after a device reset, into the emptied atlas. With a cache
    // directory the packed frames come from its file when it matches this art (and is whole),
    // and are written there when they had to be made, on a thread of its own (the file's
    // sync would hold the first frame back).
    bool build(const std::string& cacheDir = {});
    // The same, left until a picture is first asked for (or build_deferred() runs): a first
    // frame that shows none is drawn without them. A build that fails then is told to the
    // player, and the pictures are left out.
    void defer_build(const std::string& cacheDir);
    bool deferred() const { return deferred_; }
    // The deferred build, now; false when it failed. True when nothing was deferred.
    bool build_deferred();
    // Whether the last build took the frames from the cache.
    bool from_cache() const { return fromCache_; }

    // The region of a frame; frames wrap around the picture's frame count. nullptr for an
    // id that names no picture.
    const AtlasRegion* frame(Sprite sprite, int frame) const;
    // The same frame ready to draw; nullptr as above.
    const FrameQuad* quad(Sprite sprite, int frame)
    {
        if (deferred_) [[unlikely]] {
            build_deferred();
        }
        const int s = static_cast<int>(sprite);
        if (s < 0 || s >= spriteCount) {
            return nullptr;
        }
        const auto index = static_cast<std::size_t>(s);
        const int count = counts_[index];
        const int wrapped = frame >= 0 && frame < count ? frame : ((frame % count) + count) % count;
        const FrameQuad& q = quads_[static_cast<std::size_t>(first_[index] + wrapped)];
        return q.page >= 0 ? &q : nullptr;
    }
    // Copy `level` (1 and up) of a frame; the caller keeps level within frame.levels.
    const LevelUv& level(const FrameQuad& frame, int level) const
    {
        return levels_[static_cast<std::size_t>(frame.firstLevel + level - 1)];
    }
    // A texture coordinate inside the white block, and its page.
    const AtlasRegion& white()
    {
        if (deferred_) [[unlikely]] {
            build_deferred();
        }
        return white_;
    }
    float white_u() { return white(), whiteU_; }
    float white_v() { return white(), whiteV_; }

    SDL_Texture* texture(int page) const { return pages_.texture(page); }

private:
    bool upload(const AtlasCacheContent& content);
    bool make(const std::string& cacheDir);
    // The tables once every frame is in the atlas.
    void finish(const std::vector<AtlasRegion>& levelRegions, const std::vector<std::pair<int, int>>& frameLevels);
    // Every frame without a place: drawing them draws nothing.
    void leave_out();

    // A build waits for the first picture, with the cache directory it will use.
    bool deferred_ = false;
    std::string deferredCacheDir_;

    AtlasPages& pages_;
    bool fromCache_ = false;
    std::thread cacheWriter_;
    std::array<int, spriteCount> first_{};
    std::array<int, spriteCount> counts_{};
    std::vector<AtlasRegion> frames_;
    std::vector<FrameQuad> quads_;
    std::vector<LevelUv> levels_;
    AtlasRegion white_;
    float whiteU_ = 0;
    float whiteV_ = 0;
};

} // namespace vornisk

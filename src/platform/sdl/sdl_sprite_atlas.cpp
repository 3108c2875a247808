// Packing the art into the sprite atlas.
#include "platform/sdl/sdl_sprite_atlas.hpp"

#include <algorithm>
#include <numeric>
#include <system_error>

#include <SDL2/SDL.h>

#include "core/log.hpp"
#include "core/build_kind.hpp"

namespace vornisk {

namespace {

// Smaller copies stop at this many, or before a side falls under this size.
constexpr int maxLevels = 5;
constexpr int smallestSide = 4;

// Half the size, each texel the mean of a 2 x 2 block weighed by alpha, so transparent
// texels do not pull the colour of the edge toward theirs.
Image half_size(const Image& image)
{
    Image half;
    // Sides round down but never below 1: a width of 5 becomes 2 and its fifth column is not read,
    // while a width of 1 stays 1, and then the min below makes the texel pair with itself.
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y) {
        // An odd last row or column pairs with itself.
        const std::uint8_t* upper = image.rgba.data() + static_cast<std::size_t>(2 * y) * rowBytes;
        const std::uint8_t* lower =
            image.rgba.data() + static_cast<std::size_t>(std::min(2 * y + 1, image.height - 1)) * rowBytes;
        for (int x = 0; x < half.width; ++x, out += 4) {
            const std::size_t left = static_cast<std::size_t>(2 * x) * 4;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, image.width - 1)) * 4;
            const std::uint8_t* texels[4] = {upper + left, upper + right, lower + left, lower + right};
            int alpha = 0;
            int weighed[3] = {0, 0, 0};
            int plain[3] = {0, 0, 0};
            for (const std::uint8_t* t : texels) {
                alpha += t[3];
                for (int c = 0; c < 3; ++c) {
                    weighed[c] += t[c] * t[3];
                    plain[c] += t[c];
                }
            }
            for (int c = 0; c < 3; ++c) {
                // One opaque texel of red 200 beside three clear black ones gives (200 * 255 +
                // 127) / 255 = 200, where a plain mean would give 50. With all four clear the
                // weights sum to zero, so the plain mean stands in and avoids the division by
                // zero.
                out[c] = static_cast<std::uint8_t>(alpha > 0 ? (weighed[c] + alpha / 2) / alpha : (plain[c] + 2) / 4);
            }
            out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
        }
    }
    return half;
}

// The size check keeps half_size() and the packing from reading past the end of a short pixel
// buffer.
bool usable(const Image& image)
{
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >= static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

} // namespace

// The writer may still be running, and destroying a joinable std::thread would end the program.
SpriteAtlas::~SpriteAtlas()
{
    if (cacheWriter_.joinable()) {
        cacheWriter_.join();
    }
}

// Only notes the request and its directory; the work waits for build_deferred(). A direct call of
// build() in between cancels it.
void SpriteAtlas::defer_build(const std::string& cacheDir)
{
    deferred_ = true;
    deferredCacheDir_ = cacheDir;
}

bool SpriteAtlas::build_deferred()
{
    if (!deferred_) {
        return true;
    }
    // Cleared before the attempt, so each request is tried once, whether it succeeds or not.
    deferred_ = false;
    if (build(deferredCacheDir_)) {
        return true;
    }
    log_player("The pictures do not fit into the texture atlas (", SDL_GetError(), "): they are left out");
    pages_.reset();
    leave_out();
    return false;
}

// Every frame keeps its slot with an empty region, so an index made from first_ and a frame number
// stays in range. It relies on the counts_ that build() fills before any step that can fail.
void SpriteAtlas::leave_out()
{
    int frames = 0;
    for (int s = 0; s < spriteCount; ++s) {
        frames += counts_[static_cast<std::size_t>(s)];
    }
    frames_.assign(static_cast<std::size_t>(frames), AtlasRegion{});
    quads_.assign(static_cast<std::size_t>(frames), FrameQuad{});
    levels_.clear();
    white_ = AtlasRegion{};
    whiteU_ = whiteV_ = 0;
}

// Tries the cached boxes first and renders the art only when they cannot be read or do not fit.
// False means that some picture found no room, which leaves the pages partly filled for the caller
// to reset.
bool SpriteAtlas::build(const std::string& cacheDir)
{
    deferred_ = false;
    // An earlier writer must finish first: make() assigns a new thread to cacheWriter_, and
    // assigning over a joinable one would end the program.
    if (cacheWriter_.joinable()) {
        cacheWriter_.join();
    }
    fromCache_ = false;
    int frames = 0;
    for (int s = 0; s < spriteCount; ++s) {
        // Running total of the frames before this sprite: counts of 3, 1 and 4 give starts of 0, 3
        // and 4.
        first_[static_cast<std::size_t>(s)] = frames;
        counts_[static_cast<std::size_t>(s)] = sprite_info(static_cast<Sprite>(s)).frames;
        frames += counts_[static_cast<std::size_t>(s)];
    }
    if (!cacheDir.empty()) {
        AtlasCacheContent cached;
        // A bound far above what the pictures take (two pages full), against a huge file.
        const std::size_t maxBytes =
            static_cast<std::size_t>(pages_.page_width()) * static_cast<std::size_t>(pages_.page_height()) * 4 * 2;
        if (atlas_cache_read(cacheDir, maxBytes, pages_.page_width(), pages_.page_height(), frames, cached)) {
            if (upload(cached)) {
                fromCache_ = true;
                return true;
            }
            log("The cached pictures did not fit into the atlas: making them again");
            // The failed upload may have placed some boxes already; make() has to pack from empty
            // pages.
            pages_.reset();
        }
    }
    return make(cacheDir);
}

// Adds the saved boxes in their stored order and puts each region back in the slot its entry
// names. On a box that does not fit it stops before finish(), and make() then assigns frames_
// afresh.
bool SpriteAtlas::upload(const AtlasCacheContent& content)
{
    frames_.assign(static_cast<std::size_t>(content.frameSlots), AtlasRegion{});
    std::vector<AtlasRegion> levelRegions(static_cast<std::size_t>(content.levelSlots));
    for (const AtlasCacheEntry& entry : content.entries) {
        const auto* box = reinterpret_cast<const std::uint8_t*>(content.texels.data() + entry.offset);
        const AtlasRegion region = pages_.add_box(box, entry.width, entry.height);
        if (region.page < 0) {
            return false;
        }
        (entry.level == 0 ? frames_ : levelRegions)[static_cast<std::size_t>(entry.slot)] = region;
    }
    finish(levelRegions, content.frameLevels);
    return true;
}

bool SpriteAtlas::make(const std::string& cacheDir)
{
    // level 0 is the frame itself; slot indexes frames_ for level 0, levels_ otherwise.
    struct Made {
        int slot;
        int level;
        Image image;
    };
    std::vector<Made> made;
    AtlasCacheContent cache;
    int frameSlots = 0;
    int levelSlots = 0;
    for (int s = 0; s < spriteCount; ++s) {
        const auto sprite = static_cast<Sprite>(s);
        for (int f = 0; f < sprite_info(sprite).frames; ++f) {
            Image image = art_render(sprite, f);
            const int firstLevel = levelSlots;
            int levels = 0;
            if (usable(image)) {
                Image smaller = half_size(image);
                // The next copy is made before the current one is moved away. A 64 x 64 frame gets
                // copies of 32, 16, 8 and 4 and stops at 2; a 256 x 256 frame stops at the fifth
                // copy, 8 x 8.
                while (levels < maxLevels && smaller.width >= smallestSide && smaller.height >= smallestSide) {
                    Image next = half_size(smaller);
                    // Slots of one frame's copies are consecutive, so its copy k, counted from 1,
                    // lies at firstLevel + k - 1.
                    made.push_back({levelSlots++, ++levels, std::move(smaller)});
                    smaller = std::move(next);
                }
            }
            // Added even for a frame without copies, because finish() looks these pairs up by
            // frame index.
            cache.frameLevels.emplace_back(firstLevel, levels);
            made.push_back({frameSlots++, 0, std::move(image)});
        }
    }
    Image white;
    white.width = 4;
    white.height = 4;
    white.rgba.assign(4 * 4 * 4, 255);
    // The white block must take the last frame slot: finish() takes it from the back of frames_.
    const int whiteSlot = frameSlots++;
    made.push_back({whiteSlot, 0, std::move(white)});

    // Tallest first packs shelves tightly.
    std::vector<std::size_t> order(made.size());
    // Only indices are sorted. Each item carries its own slot, so the packing order does not
    // affect where its region is stored, and the stable sort keeps equal heights in a repeatable
    // order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&made](std::size_t a, std::size_t b) { return made[a].image.height > made[b].image.height; });
    const bool caching = !cacheDir.empty();
    if (caching) {
        std::size_t bytes = atlas_cache_overhead(cache.frameLevels.size(), made.size());
        for (const Made& item : made) {
            bytes += usable(item.image) ? atlas_box_bytes(item.image.width, item.image.height) : 0;
        }
        cache.texels.reserve(bytes);
    }
    frames_.assign(static_cast<std::size_t>(frameSlots), AtlasRegion{});
    std::vector<AtlasRegion> levelRegions(static_cast<std::size_t>(levelSlots));
    for (std::size_t i : order) {
        Made& item = made[i];
        // Such a frame is not packed and keeps the default region assigned above.
        if (!usable(item.image)) {
            continue;
        }
        const AtlasRegion region = pages_.add(item.image.rgba.data(), item.image.width, item.image.height,
                                              item.image.width * 4, AtlasPages::Edges::extrude);
        if (region.page < 0) {
            return false;
        }
        (item.level == 0 ? frames_ : levelRegions)[static_cast<std::size_t>(item.slot)] = region;
        if (caching) {
            cache.entries.push_back(AtlasCacheEntry{item.slot, item.level, item.image.width, item.image.height, 0});
            const std::vector<std::uint8_t>& box = pages_.last_box();
            cache.texels.append(reinterpret_cast<const char*>(box.data()), box.size());
        }
        // Uploaded: the pixels are not needed any more.
        item.image = Image{};
    }
    finish(levelRegions, cache.frameLevels);
    if (caching) {
        cache.pageWidth = pages_.page_width();
        cache.pageHeight = pages_.page_height();
        cache.frameSlots = frameSlots;
        cache.levelSlots = levelSlots;
        if (!threadsAvailable) {
            atlas_cache_write(cacheDir, std::move(cache));
            return true;
        }
        // Starting a thread can throw. Only the cache is lost then, since the atlas itself is
        // complete by this point.
        try {
            // The lambda owns its copy of the directory and the moved content, so the writer
            // shares no members with this object.
            cacheWriter_ =
                std::thread([cacheDir, content = std::move(cache)]() mutable {
                    atlas_cache_write(cacheDir, std::move(content));
                });
        } catch (const std::system_error& error) {
            log("The pictures are not cached: no thread to write them (", error.what(), ")");
        }
    }
    return true;
}

// Last step of both upload() and make(): turns the packed regions into the tables used for
// drawing. It expects the white block at the back of frames_ and one frameLevels pair for each
// frame before it.
void SpriteAtlas::finish(const std::vector<AtlasRegion>& levelRegions, const std::vector<std::pair<int, int>>& frameLevels)
{
    pages_.keep_contents();
    levels_.clear();
    for (const AtlasRegion& region : levelRegions) {
        levels_.push_back(LevelUv{region.u0, region.v0, region.u1, region.v1, region.page});
    }
    white_ = frames_.back();
    frames_.pop_back();
    quads_.assign(frames_.size(), FrameQuad{});
    for (int s = 0; s < spriteCount; ++s) {
        const auto sprite = static_cast<Sprite>(s);
        for (int f = 0; f < counts_[static_cast<std::size_t>(s)]; ++f) {
            const auto index = static_cast<std::size_t>(first_[static_cast<std::size_t>(s)] + f);
            const AtlasRegion& region = frames_[index];
            // Size and origin come from the sprite's own data, and only the texture rectangle and
            // page come from the packing.
            quads_[index] = FrameQuad{static_cast<float>(sprite_frame_width(sprite, f)),
                                      static_cast<float>(sprite_frame_height(sprite, f)),
                                      static_cast<float>(sprite_frame_origin_x(sprite, f)),
                                      static_cast<float>(sprite_frame_origin_y(sprite, f)),
                                      region.u0,
                                      region.v0,
                                      region.u1,
                                      region.v1,
                                      region.page,
                                      frameLevels[index].first,
                                      frameLevels[index].second};
        }
    }
    // The middle of the block, so filtering at this point blends white texels only.
    whiteU_ = (white_.u0 + white_.u1) / 2;
    whiteV_ = (white_.v0 + white_.v1) / 2;
}

// Gives null for a sprite out of range or a frame that has no page.
const AtlasRegion* SpriteAtlas::frame(Sprite sprite, int frame) const
{
    const int s = static_cast<int>(sprite);
    if (s < 0 || s >= spriteCount) {
        return nullptr;
    }
    const int count = sprite_info(sprite).frames;
    // The remainder of a negative number is negative in C++, hence the second step: with 4 frames,
    // -1 becomes 3 and 5 becomes 1.
    const int wrapped = ((frame % count) + count) % count;
    const AtlasRegion& region = frames_[static_cast<std::size_t>(first_[static_cast<std::size_t>(s)] + wrapped)];
    return region.page >= 0 ? &region : nullptr;
}

} // namespace vornisk

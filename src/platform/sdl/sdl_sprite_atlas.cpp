// Packing the art into the sprite atlas.
#include "platform/sdl/sdl_sprite_atlas.hpp"

#include <algorithm>
#include <numeric>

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
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
    const auto at = [&image](int x, int y) {
        x = std::min(x, image.width - 1);
        y = std::min(y, image.height - 1);
        return image.rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    };
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const std::uint8_t* texels[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                             at(2 * x + 1, 2 * y + 1)};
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
            std::uint8_t* out = half.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) +
                                                    static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>(alpha > 0 ? (weighed[c] + alpha / 2) / alpha : (plain[c] + 2) / 4);
            }
            out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
        }
    }
    return half;
}

bool usable(const Image& image)
{
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >= static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

} // namespace

bool SpriteAtlas::build()
{
    // level 0 is the frame itself; slot indexes frames_ for level 0, levels_ otherwise.
    struct Made {
        int slot;
        int level;
        Image image;
    };
    std::vector<Made> made;
    std::vector<std::pair<int, int>> frameLevels;
    int frameSlots = 0;
    int levelSlots = 0;
    for (int s = 0; s < spriteCount; ++s) {
        const auto sprite = static_cast<Sprite>(s);
        first_[static_cast<std::size_t>(s)] = frameSlots;
        counts_[static_cast<std::size_t>(s)] = sprite_info(sprite).frames;
        for (int f = 0; f < sprite_info(sprite).frames; ++f) {
            Image image = art_render(sprite, f);
            const int firstLevel = levelSlots;
            int levels = 0;
            if (usable(image)) {
                Image smaller = half_size(image);
                while (levels < maxLevels && smaller.width >= smallestSide && smaller.height >= smallestSide) {
                    Image next = half_size(smaller);
                    made.push_back({levelSlots++, ++levels, std::move(smaller)});
                    smaller = std::move(next);
                }
            }
            frameLevels.emplace_back(firstLevel, levels);
            made.push_back({frameSlots++, 0, std::move(image)});
        }
    }
    Image white;
    white.width = 4;
    white.height = 4;
    white.rgba.assign(4 * 4 * 4, 255);
    const int whiteSlot = frameSlots++;
    made.push_back({whiteSlot, 0, std::move(white)});

    // Tallest first packs shelves tightly.
    std::vector<std::size_t> order(made.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&made](std::size_t a, std::size_t b) { return made[a].image.height > made[b].image.height; });
    frames_.assign(static_cast<std::size_t>(frameSlots), AtlasRegion{});
    std::vector<AtlasRegion> levelRegions(static_cast<std::size_t>(levelSlots));
    for (std::size_t i : order) {
        const Image& image = made[i].image;
        if (!usable(image)) {
            continue;
        }
        const AtlasRegion region =
            pages_.add(image.rgba.data(), image.width, image.height, image.width * 4, AtlasPages::Edges::extrude);
        if (region.page < 0) {
            return false;
        }
        (made[i].level == 0 ? frames_ : levelRegions)[static_cast<std::size_t>(made[i].slot)] = region;
    }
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
    whiteU_ = (white_.u0 + white_.u1) / 2;
    whiteV_ = (white_.v0 + white_.v1) / 2;
    return true;
}

const AtlasRegion* SpriteAtlas::frame(Sprite sprite, int frame) const
{
    const int s = static_cast<int>(sprite);
    if (s < 0 || s >= spriteCount) {
        return nullptr;
    }
    const int count = sprite_info(sprite).frames;
    const int wrapped = ((frame % count) + count) % count;
    const AtlasRegion& region = frames_[static_cast<std::size_t>(first_[static_cast<std::size_t>(s)] + wrapped)];
    return region.page >= 0 ? &region : nullptr;
}

} // namespace vornisk

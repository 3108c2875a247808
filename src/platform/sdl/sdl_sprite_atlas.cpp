// Packing the art into the sprite atlas.
#include "platform/sdl/sdl_sprite_atlas.hpp"

#include <algorithm>
#include <numeric>

namespace vornisk {

SpriteAtlas::SpriteAtlas(int pageSize) : pages_(pageSize, pageSize, 16, AtlasPages::Edges::extrude) {}

bool SpriteAtlas::build()
{
    struct Made {
        int slot;
        Image image;
    };
    std::vector<Made> made;
    for (int s = 0; s < spriteCount; ++s) {
        const auto sprite = static_cast<Sprite>(s);
        first_[static_cast<std::size_t>(s)] = static_cast<int>(made.size());
        counts_[static_cast<std::size_t>(s)] = sprite_info(sprite).frames;
        for (int f = 0; f < sprite_info(sprite).frames; ++f) {
            made.push_back({static_cast<int>(made.size()), art_render(sprite, f)});
        }
    }
    Image white;
    white.width = 4;
    white.height = 4;
    white.rgba.assign(4 * 4 * 4, 255);
    made.push_back({static_cast<int>(made.size()), std::move(white)});

    // Tallest first packs shelves tightly.
    std::vector<std::size_t> order(made.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&made](std::size_t a, std::size_t b) { return made[a].image.height > made[b].image.height; });
    frames_.assign(made.size(), AtlasRegion{});
    for (std::size_t i : order) {
        const Image& image = made[i].image;
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
            continue;
        }
        const AtlasRegion region = pages_.add(image.rgba.data(), image.width, image.height, image.width * 4);
        if (region.page < 0) {
            return false;
        }
        frames_[static_cast<std::size_t>(made[i].slot)] = region;
    }
    pages_.trim();
    for (AtlasRegion& region : frames_) {
        pages_.set_uv(region);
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
                                      region.u0, region.v0, region.u1, region.v1, region.page};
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

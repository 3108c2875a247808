// Shelf-packed atlas pages.
#include "platform/sdl/sdl_atlas.hpp"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>

namespace vornisk {

namespace {
// Each region keeps a one-texel border of its own, so filtering at its edge never reads a
// neighbour, at any drawing scale.
constexpr int border = 1;
} // namespace

AtlasPages::AtlasPages(int pageWidth, int pageHeight, int maxPages)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), maxPages_(maxPages)
{
}

AtlasPages::~AtlasPages()
{
    reset();
}

bool AtlasPages::place(Page& page, int width, int height, int& x, int& y)
{
    if (width > page.width || height > page.height) {
        return false;
    }
    if (page.shelfX + width > page.width) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + height > page.height) {
        return false;
    }
    x = page.shelfX;
    y = page.shelfY;
    page.shelfX += width;
    page.shelfHeight = std::max(page.shelfHeight, height);
    return true;
}

bool AtlasPages::add_page()
{
    if (renderer_ == nullptr || static_cast<int>(pages_.size()) >= maxPages_) {
        return false;
    }
    Page page;
    page.width = pageWidth_;
    page.height = pageHeight_;
    // Texels between regions are never sampled: the texture needs no clearing.
    page.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, page.width, page.height);
    if (page.texture == nullptr) {
        return false;
    }
    SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    pages_.push_back(page);
    return true;
}

AtlasRegion AtlasPages::add(const std::uint8_t* rgba, int width, int height, int stride, Edges edges)
{
    AtlasRegion region;
    if (width <= 0 || height <= 0) {
        return region;
    }
    const int boxW = width + 2 * border;
    const int boxH = height + 2 * border;
    int x = 0;
    int y = 0;
    // Only the last page takes new images: earlier ones are full, which keeps packing simple.
    bool placed = !pages_.empty() && place(pages_.back(), boxW, boxH, x, y);
    if (!placed) {
        placed = add_page() && place(pages_.back(), boxW, boxH, x, y);
    }
    if (!placed) {
        return region;
    }
    Page& page = pages_.back();
    fill_box(rgba, width, height, stride, edges);
    const SDL_Rect rect{x, y, boxW, boxH};
    if (SDL_UpdateTexture(page.texture, &rect, scratch_.data(), boxW * 4) != 0) {
        return region;
    }
    region.page = static_cast<int>(pages_.size()) - 1;
    region.x = x + border;
    region.y = y + border;
    region.width = width;
    region.height = height;
    set_uv(region);
    return region;
}

void AtlasPages::set_uv(AtlasRegion& region) const
{
    if (region.page < 0 || region.page >= static_cast<int>(pages_.size())) {
        return;
    }
    const Page& page = pages_[static_cast<std::size_t>(region.page)];
    region.u0 = static_cast<float>(region.x) / static_cast<float>(page.width);
    region.v0 = static_cast<float>(region.y) / static_cast<float>(page.height);
    region.u1 = static_cast<float>(region.x + region.width) / static_cast<float>(page.width);
    region.v1 = static_cast<float>(region.y + region.height) / static_cast<float>(page.height);
}

void AtlasPages::fill_box(const std::uint8_t* rgba, int width, int height, int stride, Edges edges)
{
    const int boxW = width + 2 * border;
    const int boxH = height + 2 * border;
    scratch_.resize(static_cast<std::size_t>(boxW) * static_cast<std::size_t>(boxH) * 4);
    const auto at = [this, boxW](int px, int py) {
        return scratch_.data() + (static_cast<std::size_t>(py) * static_cast<std::size_t>(boxW) +
                                  static_cast<std::size_t>(px)) * 4;
    };
    for (int row = 0; row < boxH; ++row) {
        const int srcRow = std::clamp(row - border, 0, height - 1);
        const bool borderRow = row < border || row >= height + border;
        for (int col = 0; col < boxW; ++col) {
            const int srcCol = std::clamp(col - border, 0, width - 1);
            const bool borderCol = col < border || col >= width + border;
            std::uint8_t* texel = at(col, row);
            if ((borderRow || borderCol) && edges == Edges::transparent) {
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = 0;
                continue;
            }
            const std::uint8_t* in = rgba + static_cast<std::size_t>(srcRow) * static_cast<std::size_t>(stride) +
                                     static_cast<std::size_t>(srcCol) * 4;
            std::memcpy(texel, in, 4);
        }
    }
    // Transparent texels take an opaque neighbour's colour: filtering mixes colour and
    // alpha separately, and a black or white transparent texel would tint the edge.
    for (int row = 0; row < boxH; ++row) {
        for (int col = 0; col < boxW; ++col) {
            std::uint8_t* texel = at(col, row);
            if (texel[3] != 0) {
                continue;
            }
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = col + dx;
                    const int ny = row + dy;
                    if (nx < 0 || ny < 0 || nx >= boxW || ny >= boxH) {
                        continue;
                    }
                    const std::uint8_t* n = at(nx, ny);
                    if (n[3] != 0) {
                        texel[0] = n[0];
                        texel[1] = n[1];
                        texel[2] = n[2];
                        found = true;
                    }
                }
            }
            if (!found) {
                texel[0] = texel[1] = texel[2] = 255;
            }
        }
    }
}

void AtlasPages::keep_contents()
{
    keptPages_ = pages_.size();
    if (!pages_.empty()) {
        const Page& last = pages_.back();
        mark_ = Mark{last.shelfY, last.shelfHeight, last.shelfX};
    }
}

void AtlasPages::clear()
{
    while (pages_.size() > keptPages_) {
        SDL_DestroyTexture(pages_.back().texture);
        pages_.pop_back();
    }
    if (!pages_.empty()) {
        Page& last = pages_.back();
        last.shelfY = mark_.shelfY;
        last.shelfHeight = mark_.shelfHeight;
        last.shelfX = mark_.shelfX;
    }
}

void AtlasPages::reset()
{
    for (Page& page : pages_) {
        if (page.texture != nullptr) {
            SDL_DestroyTexture(page.texture);
        }
    }
    pages_.clear();
    keptPages_ = 0;
    mark_ = Mark{};
}

std::size_t AtlasPages::texture_bytes() const
{
    std::size_t bytes = 0;
    for (const Page& page : pages_) {
        bytes += static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4;
    }
    return bytes;
}

std::size_t AtlasPages::kept_bytes() const
{
    if (keptPages_ == 0) {
        return 0;
    }
    const std::size_t full = keptPages_ - 1;
    const Page& last = pages_[keptPages_ - 1];
    return (full * static_cast<std::size_t>(pageWidth_) * static_cast<std::size_t>(pageHeight_) +
            static_cast<std::size_t>(last.width) * static_cast<std::size_t>(mark_.shelfY + mark_.shelfHeight)) *
           4;
}

} // namespace vornisk

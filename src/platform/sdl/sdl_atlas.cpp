// Shelf-packed atlas pages with CPU copies.
#include "platform/sdl/sdl_atlas.hpp"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>

namespace vornisk {

namespace {
// Each region keeps a one-texel border of its own, so filtering at its edge never reads a
// neighbour, at any drawing scale (there are no mipmaps).
constexpr int border = 1;
} // namespace

AtlasPages::AtlasPages(int pageWidth, int pageHeight, int maxPages, Edges edges, Copies copies)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), maxPages_(maxPages), edges_(edges), copies_(copies)
{
}

AtlasPages::~AtlasPages()
{
    for (Page& page : pages_) {
        if (page.texture != nullptr) {
            SDL_DestroyTexture(page.texture);
        }
    }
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

AtlasRegion AtlasPages::add(const std::uint8_t* rgba, int width, int height, int stride)
{
    AtlasRegion region;
    if (width <= 0 || height <= 0) {
        return region;
    }
    const int boxW = width + 2 * border;
    const int boxH = height + 2 * border;
    int x = 0;
    int y = 0;
    std::size_t index = 0;
    bool placed = false;
    // Only the last page takes new images: earlier ones are full, which keeps packing simple.
    if (!pages_.empty()) {
        index = pages_.size() - 1;
        placed = place(pages_[index], boxW, boxH, x, y);
    }
    if (!placed) {
        if (static_cast<int>(pages_.size()) >= maxPages_) {
            return region;
        }
        Page page;
        page.width = pageWidth_;
        page.height = pageHeight_;
        // Texels between regions are never sampled: only the copies need filling.
        if (copies_ == Copies::keep) {
            page.pixels.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4, 0);
        }
        pages_.push_back(std::move(page));
        index = pages_.size() - 1;
        if (!place(pages_[index], boxW, boxH, x, y)) {
            return region;
        }
    }
    Page& page = pages_[index];
    std::uint8_t* out = nullptr;
    int pitch = 0;
    if (copies_ == Copies::keep) {
        pitch = page.width * 4;
        out = page.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                                    static_cast<std::size_t>(x)) * 4;
    } else {
        pitch = boxW * 4;
        scratch_.resize(static_cast<std::size_t>(boxW) * static_cast<std::size_t>(boxH) * 4);
        out = scratch_.data();
    }
    fill_box(out, pitch, rgba, width, height, stride);
    // A page's texture made now from its copy holds the image already.
    bool uploaded = false;
    if (page.texture == nullptr && renderer_ != nullptr) {
        uploaded = make_texture(page) && copies_ == Copies::keep;
    }
    if (page.texture != nullptr && !uploaded) {
        const SDL_Rect rect{x, y, boxW, boxH};
        SDL_UpdateTexture(page.texture, &rect, out, pitch);
    }
    region.page = static_cast<int>(index);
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

void AtlasPages::fill_box(std::uint8_t* out, int pitch, const std::uint8_t* rgba, int width, int height,
                          int stride) const
{
    const int boxW = width + 2 * border;
    const int boxH = height + 2 * border;
    const auto at = [out, pitch](int px, int py) {
        return out + static_cast<std::ptrdiff_t>(py) * pitch + static_cast<std::ptrdiff_t>(px) * 4;
    };
    for (int row = 0; row < boxH; ++row) {
        const int srcRow = std::clamp(row - border, 0, height - 1);
        const bool borderRow = row < border || row >= height + border;
        for (int col = 0; col < boxW; ++col) {
            const int srcCol = std::clamp(col - border, 0, width - 1);
            const bool borderCol = col < border || col >= width + border;
            std::uint8_t* texel = at(col, row);
            if ((borderRow || borderCol) && edges_ == Edges::transparent) {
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

bool AtlasPages::make_texture(Page& page)
{
    page.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, page.width, page.height);
    if (page.texture == nullptr) {
        return false;
    }
    SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    if (copies_ == Copies::none) {
        return true;
    }
    return SDL_UpdateTexture(page.texture, nullptr, page.pixels.data(), page.width * 4) == 0;
}

bool AtlasPages::upload(SDL_Renderer* renderer)
{
    renderer_ = renderer;
    if (copies_ == Copies::none) {
        clear();
    }
    bool ok = true;
    for (Page& page : pages_) {
        if (page.texture != nullptr) {
            SDL_DestroyTexture(page.texture);
            page.texture = nullptr;
        }
        ok = make_texture(page) && ok;
    }
    return ok;
}

void AtlasPages::drop_textures()
{
    for (Page& page : pages_) {
        if (page.texture != nullptr) {
            SDL_DestroyTexture(page.texture);
            page.texture = nullptr;
        }
    }
}

SDL_Texture* AtlasPages::texture(int page) const
{
    if (page < 0 || page >= static_cast<int>(pages_.size())) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(page)].texture;
}

void AtlasPages::clear()
{
    for (Page& page : pages_) {
        page.shelfX = 0;
        page.shelfY = 0;
        page.shelfHeight = 0;
    }
    // Refill starts at the first page again; the rest wait until it is full.
    if (pages_.size() > 1) {
        for (std::size_t i = 1; i < pages_.size(); ++i) {
            if (pages_[i].texture != nullptr) {
                SDL_DestroyTexture(pages_[i].texture);
            }
        }
        pages_.resize(1);
    }
}

void AtlasPages::trim()
{
    for (Page& page : pages_) {
        const int used = std::max(page.shelfY + page.shelfHeight, 1);
        if (used >= page.height) {
            continue;
        }
        page.height = used;
        page.pixels.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(used) * 4);
        page.pixels.shrink_to_fit();
    }
}

std::size_t AtlasPages::cpu_bytes() const
{
    std::size_t bytes = 0;
    for (const Page& page : pages_) {
        bytes += page.pixels.size();
    }
    return bytes;
}

std::size_t AtlasPages::texture_bytes() const
{
    std::size_t bytes = 0;
    for (const Page& page : pages_) {
        if (page.texture != nullptr) {
            bytes += static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4;
        }
    }
    return bytes;
}

} // namespace vornisk

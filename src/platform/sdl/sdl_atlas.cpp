// Shelf-packed atlas pages.
#include "platform/sdl/sdl_atlas.hpp"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>

namespace vornisk {

namespace {
// Added on all four sides, so an image takes a box of width + 2 * border by height + 2 * border on
// its page.
constexpr int border = atlasBorder;
} // namespace

// Stores the limits only; textures are made by add_page() when an image first needs one.
AtlasPages::AtlasPages(int pageWidth, int pageHeight, int maxPages)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), maxPages_(maxPages)
{
}

AtlasPages::~AtlasPages()
{
    reset();
}

// Fills shelves left to right and stacks them downwards. On a page 100 wide, boxes of 40 x 20, 40
// x 30 and 40 x 10 land at (0, 0), (40, 0) and (0, 30): the third would end at 120, so it opens a
// shelf below the tallest box of the first.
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
    // The shelf is as high as its tallest box, which keeps the next shelf clear of all of them.
    page.shelfHeight = std::max(page.shelfHeight, height);
    return true;
}

bool AtlasPages::add_page()
{
    // Without a renderer no texture can be made, and images fail to place in the same way as when
    // the page limit is reached.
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
    // Linear filtering reads neighbouring texels, which is why images are packed with a border
    // between them.
    SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    pages_.push_back(page);
    return true;
}

// Builds the bordered box in scratch_, which the next call overwrites, and uploads it at once.
// `stride` is the byte distance between source rows and may exceed width * 4.
AtlasRegion AtlasPages::add(const std::uint8_t* rgba, int width, int height, int stride, Edges edges)
{
    if (width <= 0 || height <= 0) {
        return AtlasRegion{};
    }
    fill_box(rgba, width, height, stride, edges);
    return upload(scratch_.data(), width, height);
}

// For a box that already has its border: `width` and `height` are the image's own size, while
// `box` must hold the larger bordered area in rows packed without gaps.
AtlasRegion AtlasPages::add_box(const std::uint8_t* box, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return AtlasRegion{};
    }
    return upload(box, width, height);
}

AtlasRegion AtlasPages::upload(const std::uint8_t* box, int width, int height)
{
    AtlasRegion region;
    const int boxW = width + 2 * border;
    const int boxH = height + 2 * border;
    int x = 0;
    int y = 0;
    // Only the last page takes new images: earlier ones are full, which keeps packing simple.
    bool placed = !pages_.empty() && place(pages_.back(), boxW, boxH, x, y);
    if (!placed) {
        // One retry on a fresh page; a box larger than a whole page fails there too.
        placed = add_page() && place(pages_.back(), boxW, boxH, x, y);
    }
    if (!placed) {
        return region;
    }
    Page& page = pages_.back();
    const SDL_Rect rect{x, y, boxW, boxH};
    // The pitch of boxW * 4 is what requires tightly packed rows from both callers.
    if (SDL_UpdateTexture(page.texture, &rect, box, boxW * 4) != 0) {
        return region;
    }
    region.page = static_cast<int>(pages_.size()) - 1;
    // The region names the image without its border, so drawing covers only the image while
    // filtering at its edge still reads the border.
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
    const std::size_t rowBytes = static_cast<std::size_t>(boxW) * 4;
    scratch_.resize(rowBytes * static_cast<std::size_t>(boxH));
    std::uint8_t* box = scratch_.data();
    constexpr std::uint8_t clearTexel[4] = {255, 255, 255, 0};
    // The image's rows inside the border; the border repeats the edge texel or stays clear.
    for (int row = 0; row < height; ++row) {
        // Shifted down by the border; the rows above and below are filled after this loop.
        std::uint8_t* out = box + static_cast<std::size_t>(row + border) * rowBytes;
        const std::uint8_t* in = rgba + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride);
        std::memcpy(out + 4 * border, in, static_cast<std::size_t>(width) * 4);
        // Both side borders are filled here, from the row's first and last texel when extruding.
        for (int b = 0; b < border; ++b) {
            std::memcpy(out + 4 * b, edges == Edges::extrude ? in : clearTexel, 4);
            std::memcpy(out + 4 * (border + width + b), edges == Edges::extrude ? in + 4 * (width - 1) : clearTexel, 4);
        }
    }
    // The rows above and below: copies of the first and last (corners included), or clear.
    for (int b = 0; b < border; ++b) {
        std::uint8_t* top = box + static_cast<std::size_t>(b) * rowBytes;
        std::uint8_t* bottom = box + static_cast<std::size_t>(border + height + b) * rowBytes;
        if (edges == Edges::extrude) {
            std::memcpy(top, box + static_cast<std::size_t>(border) * rowBytes, rowBytes);
            std::memcpy(bottom, box + static_cast<std::size_t>(border + height - 1) * rowBytes, rowBytes);
        } else {
            for (int col = 0; col < boxW; ++col) {
                std::memcpy(top + 4 * col, clearTexel, 4);
                std::memcpy(bottom + 4 * col, clearTexel, 4);
            }
        }
    }
    // Runs last so that it sees the complete box, and clear borders take the colour of the image
    // edge beside them.
    bleed_into_transparent(box, boxW, boxH);
}

// Transparent texels take an opaque neighbour's colour (the first in reading order of the
// 3 x 3 block), or white when none is: filtering mixes colour and alpha separately, and a
// black or white transparent texel would tint the edge. Only transparent texels change and
// only their colour, so the order of the walk does not matter.
void AtlasPages::bleed_into_transparent(std::uint8_t* box, int boxW, int boxH)
{
    const std::size_t rowBytes = static_cast<std::size_t>(boxW) * 4;
    for (int row = 0; row < boxH; ++row) {
        std::uint8_t* line = box + static_cast<std::size_t>(row) * rowBytes;
        // The block is cut off at the box's edges, so no neighbour outside the buffer is read.
        const int dyFirst = row > 0 ? -1 : 0;
        const int dyLast = row + 1 < boxH ? 1 : 0;
        for (int col = 0; col < boxW; ++col) {
            std::uint8_t* texel = line + 4 * col;
            if (texel[3] != 0) {
                continue;
            }
            const int dxFirst = col > 0 ? -1 : 0;
            const int dxLast = col + 1 < boxW ? 1 : 0;
            const std::uint8_t* found = nullptr;
            for (int dy = dyFirst; dy <= dyLast && found == nullptr; ++dy) {
                const std::uint8_t* neighbours = texel + static_cast<std::ptrdiff_t>(dy) * static_cast<std::ptrdiff_t>(rowBytes);
                for (int dx = dxFirst; dx <= dxLast; ++dx) {
                    // Any alpha above 0 counts, even a faint one. The centre texel has alpha 0 and
                    // so never finds itself.
                    if (neighbours[4 * dx + 3] != 0) {
                        found = neighbours + 4 * dx;
                        break;
                    }
                }
            }
            if (found != nullptr) {
                texel[0] = found[0];
                texel[1] = found[1];
                texel[2] = found[2];
            } else {
                texel[0] = texel[1] = texel[2] = 255;
            }
        }
    }
}

// Sets the point clear() goes back to: the page count and the packing position on the last page.
// Images added before this call survive clear(); calling it again moves the point forward.
void AtlasPages::keep_contents()
{
    keptPages_ = pages_.size();
    if (!pages_.empty()) {
        const Page& last = pages_.back();
        mark_ = Mark{last.shelfY, last.shelfHeight, last.shelfX};
    }
}

// Drops what was added after keep_contents(). Regions handed out since then must no longer be
// drawn: their page is gone, or later images will overwrite their texels.
void AtlasPages::clear()
{
    while (pages_.size() > keptPages_) {
        SDL_DestroyTexture(pages_.back().texture);
        pages_.pop_back();
    }
    // After the loop the last page is the one the mark was taken on, so packing resumes exactly
    // there; its old texels stay until overwritten.
    if (!pages_.empty()) {
        Page& last = pages_.back();
        last.shelfY = mark_.shelfY;
        last.shelfHeight = mark_.shelfHeight;
        last.shelfX = mark_.shelfX;
    }
}

// Unlike clear(), this gives up the kept pages too. The renderer that made the textures must still
// exist, since SDL frees a renderer's textures along with it.
void AtlasPages::reset()
{
    for (Page& page : pages_) {
        if (page.texture != nullptr) {
            SDL_DestroyTexture(page.texture);
        }
    }
    pages_.clear();
    // The mark refers to a page that is gone, so it has to be forgotten together with the count.
    keptPages_ = 0;
    mark_ = Mark{};
}

std::size_t AtlasPages::texture_bytes() const
{
    std::size_t bytes = 0;
    for (const Page& page : pages_) {
        // Four bytes per texel for the whole page, however little is packed: a 1024 x 1024 page
        // counts 4 MiB.
        bytes += static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4;
    }
    return bytes;
}

// Counts the pages before the last kept one in full and that last one down to the bottom of its
// marked shelf. Two kept pages of 100 x 100 with the mark at shelfY 30 and height 20 give (10000 +
// 100 * 50) * 4 = 60000 bytes.
std::size_t AtlasPages::kept_bytes() const
{
    if (keptPages_ == 0) {
        return 0;
    }
    const std::size_t full = keptPages_ - 1;
    const Page& last = pages_[keptPages_ - 1];
    // Uses the mark, not the page's current shelf, so images added after keep_contents() do not
    // raise the figure.
    return (full * static_cast<std::size_t>(pageWidth_) * static_cast<std::size_t>(pageHeight_) +
            static_cast<std::size_t>(last.width) * static_cast<std::size_t>(mark_.shelfY + mark_.shelfHeight)) *
           4;
}

} // namespace vornisk

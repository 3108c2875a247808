// Texture atlas pages: images packed on shelves into SDL textures, with CPU copies of the
// pages where a lost device must be given its textures back without making them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace vornisk {

// Where an image lies in the atlas: its page and its texel rectangle, with the texture
// coordinates of that rectangle's edges.
struct AtlasRegion {
    int page = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
};

class AtlasPages {
public:
    // Edges decide how a region's border texels are filled: `extrude` repeats the image's
    // edge (for pictures that fill their frame and must meet their neighbours without a
    // seam), otherwise the border stays transparent (glyphs).
    enum class Edges { extrude, transparent };

    // Copies: whether the pages keep their pixels on the CPU too (to upload them again after a
    // device reset). Without, a device reset leaves the atlas empty.
    enum class Copies { keep, none };

    AtlasPages(int pageWidth, int pageHeight, int maxPages, Edges edges, Copies copies);
    ~AtlasPages();
    AtlasPages(const AtlasPages&) = delete;
    AtlasPages& operator=(const AtlasPages&) = delete;

    // Copies a straight-alpha RGBA image into the atlas. Fully transparent texels take the
    // colour of an opaque neighbour, so filtering never pulls in a dark fringe. Returns a
    // region with page -1 when no page has room.
    AtlasRegion add(const std::uint8_t* rgba, int width, int height, int stride);
    // Texture coordinates of a region for its page's current size (again after trim()).
    void set_uv(AtlasRegion& region) const;

    // Makes (or makes again, after a device reset) the textures of every page and uploads
    // their pixels, or, for pages without copies, empties the atlas; pages added later get
    // their texture at once.
    bool upload(SDL_Renderer* renderer);
    // Forgets the textures without destroying them (the device that owned them is gone).
    void drop_textures();
    SDL_Texture* texture(int page) const;
    int page_count() const { return static_cast<int>(pages_.size()); }

    // Removes every image (the pages stay allocated).
    void clear();
    // Cuts the pages' height to what is used, for atlases filled once at start-up; the
    // regions handed out before need set_uv() again.
    void trim();

    // Bytes of the CPU copies and of the textures (four bytes a texel each).
    std::size_t cpu_bytes() const;
    std::size_t texture_bytes() const;

private:
    struct Page {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        SDL_Texture* texture = nullptr;
        // Shelf packing: the current shelf's top, height and filled width.
        int shelfY = 0;
        int shelfHeight = 0;
        int shelfX = 0;
    };
    bool place(Page& page, int width, int height, int& x, int& y);
    // Writes an image with its border into `out` (row pitch `pitch` bytes).
    void fill_box(std::uint8_t* out, int pitch, const std::uint8_t* rgba, int width, int height, int stride) const;
    bool make_texture(Page& page);

    int pageWidth_;
    int pageHeight_;
    int maxPages_;
    Edges edges_;
    Copies copies_;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<std::uint8_t> scratch_;
    std::vector<Page> pages_;
};

} // namespace vornisk

// Texture atlas pages: images packed on shelves straight into SDL textures. The pictures
// fill the first page at start-up and the glyphs take the rest of it, so pictures and text
// are drawn from one texture and batch together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace vornisk {

// Each region keeps a border of this many texels of its own, so filtering at its edge never
// reads a neighbour, at any drawing scale.
inline constexpr int atlasBorder = 1;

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
    // How a region's one-texel border is filled: `extrude` repeats the image's edge (for
    // pictures that fill their frame and must meet their neighbours without a seam),
    // `transparent` leaves it clear (glyphs).
    enum class Edges { extrude, transparent };

    AtlasPages(int pageWidth, int pageHeight, int maxPages);
    ~AtlasPages();
    AtlasPages(const AtlasPages&) = delete;
    AtlasPages& operator=(const AtlasPages&) = delete;

    // The renderer the textures are made with; images can be added from then on.
    void set_renderer(SDL_Renderer* renderer) { renderer_ = renderer; }

    // Copies a straight-alpha RGBA image into the atlas. Fully transparent texels take the
    // colour of an opaque neighbour, so filtering never pulls in a dark fringe. Returns a
    // region with page -1 when no page has room (or no texture could be made).
    AtlasRegion add(const std::uint8_t* rgba, int width, int height, int stride, Edges edges);
    // The same for a box that add() filled before (the image with its border, as last_box()
    // gave it): placed and uploaded as it is.
    AtlasRegion add_box(const std::uint8_t* box, int width, int height);
    // The box the last add() uploaded: (width + 2) x (height + 2) texels.
    const std::vector<std::uint8_t>& last_box() const { return scratch_; }
    // Texture coordinates of a region for its page's size.
    void set_uv(AtlasRegion& region) const;

    // What is in the atlas now stays through clear() (the pictures).
    void keep_contents();
    // Removes everything added since keep_contents(); later pages go.
    void clear();
    // Destroys every page and texture: the device that owned them is gone, or the atlas is
    // to be filled anew.
    void reset();

    SDL_Texture* texture(int page) const
    {
        return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(page)].texture
                                                                   : nullptr;
    }
    int page_count() const { return static_cast<int>(pages_.size()); }
    int page_width() const { return pageWidth_; }
    int page_height() const { return pageHeight_; }
    // Bytes of the textures (four a texel) and the share of them holding the kept contents.
    std::size_t texture_bytes() const;
    std::size_t kept_bytes() const;

private:
    struct Page {
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        // Shelf packing: the current shelf's top, height and filled width.
        int shelfY = 0;
        int shelfHeight = 0;
        int shelfX = 0;
    };
    struct Mark {
        int shelfY = 0;
        int shelfHeight = 0;
        int shelfX = 0;
    };
    bool place(Page& page, int width, int height, int& x, int& y);
    bool add_page();
    AtlasRegion upload(const std::uint8_t* box, int width, int height);
    // Writes an image with its border into scratch_.
    void fill_box(const std::uint8_t* rgba, int width, int height, int stride, Edges edges);
    static void bleed_into_transparent(std::uint8_t* box, int boxW, int boxH);

    int pageWidth_;
    int pageHeight_;
    int maxPages_;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Page> pages_;
    // The pages kept by keep_contents(), and the last one's shelves at that moment.
    std::size_t keptPages_ = 0;
    Mark mark_;
    std::vector<std::uint8_t> scratch_;
};

} // namespace vornisk

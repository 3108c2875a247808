// The glyph cache: the game's fonts opened with SDL_ttf at the sizes text is drawn at (in a
// few steps), each glyph rasterised once into the glyph atlas. Layout uses one large face
// per font file, so a text's measured and drawn widths agree at every scale.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/draw.hpp"
#include "platform/sdl/sdl_atlas.hpp"

typedef struct _TTF_Font TTF_Font;

namespace vornisk {

struct Glyph {
    bool known = false;
    // Pen advance, in the face's pixels.
    int advance = 0;
    // The ink's top-left corner relative to the pen on the baseline, in the face's pixels;
    // region.page is -1 for glyphs without ink (spaces).
    float offsetX = 0;
    float offsetY = 0;
    AtlasRegion region;
    // The atlas generation the region belongs to; an older one is rasterised again.
    std::uint32_t generation = 0;
};

inline constexpr std::int16_t unknownKerning = INT16_MIN;

struct GlyphFace {
    int file = 0;
    int pixelSize = 0;
    TTF_Font* font = nullptr;
    int lineSkip = 0;
    int ascent = 0;
    bool kerning = false;
    // For least-recently-used closing.
    std::uint64_t lastUse = 0;
    std::array<Glyph, 128> ascii{};
    std::unordered_map<char32_t, Glyph> other;
    // Kerning of printable ASCII pairs, filled as pairs are met.
    std::vector<std::int16_t> pairKerning;
};

// Decodes one UTF-8 character at `i` and moves past it; malformed bytes give U+FFFD.
char32_t utf8_next(std::string_view text, std::size_t& i);

// Text metrics of a font at scale 1, in pixels (fractions kept).
class FontMetrics {
public:
    FontMetrics(class GlyphCache& cache, GlyphFace& face, double size)
        : cache_(cache), face_(face), unit_(size / face.pixelSize)
    {
    }
    double advance(char32_t code) const;
    double kerning(char32_t previous, char32_t code) const;
    double line_skip() const { return face_.lineSkip * unit_; }
    double ascent() const { return face_.ascent * unit_; }
    // Width of one line: advances plus kerning.
    double line_width(std::string_view line) const;

private:
    GlyphCache& cache_;
    GlyphFace& face_;
    double unit_;
};

class GlyphCache {
public:
    // Glyphs go into `pages`, after the pictures.
    explicit GlyphCache(AtlasPages& pages);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Reads the font files the fonts name from `fontDir`; false with a message.
    bool open(const std::string& fontDir, std::string& error);
    // The atlas was emptied (a device reset): glyphs are rasterised again as they are drawn.
    void atlas_emptied() { ++generation_; }
    // Called before the atlas is emptied to make room, so drawing queued with its old
    // contents goes out first.
    void set_before_evict(std::function<void()> callback) { beforeEvict_ = std::move(callback); }
    // Called before the first glyph takes its place in the atlas.
    void set_before_first_glyph(std::function<void()> callback) { beforeFirstGlyph_ = std::move(callback); }

    // Layout metrics of a font at scale 1; nullptr for an id that names no font.
    const FontMetrics* metrics(Font font) const;

    // The face text of `font` drawn at `scale` is rasterised with: the font's size times the
    // scale, rounded to a step (whole pixels when small, 1/12 octave above). nullptr when the
    // text would be too small to see or the face cannot be opened. The first call makes every
    // font's common characters at scale 1 first, so that the frames before any text (the first
    // ones shown) wait for no font, and the glyphs lie in the atlas in the same order at every
    // start, whatever text comes first.
    GlyphFace* face(Font font, double scale);
    // A glyph with its atlas region, rasterising it when needed.
    const Glyph& glyph(GlyphFace& face, char32_t code);
    // Whether glyph() gives this glyph as it stands, without rasterising: nothing then
    // changes in the atlas. False before the first face is taken (that makes the common glyphs).
    bool ready(GlyphFace& face, char32_t code)
    {
        const Glyph& g = entry(face, code);
        return warmedUp_ && g.known && g.generation == generation_;
    }
    // Advance only, without rasterising.
    int advance(GlyphFace& face, char32_t code);
    // Pair kerning as the font's shaping gives it (the GPOS table, which SDL_ttf's own pair
    // lookup does not read), for printable ASCII pairs; 0 for others.
    int kerning(GlyphFace& face, char32_t previous, char32_t code);

    SDL_Texture* texture(int page) const { return pages_.texture(page); }
    // Glyph rasterisations since start (a cache that works stops counting once warm).
    std::int64_t rasterised() const { return rasterised_; }
    std::size_t open_faces() const { return faces_.size(); }
    // Times the atlas was full and emptied back to the pictures.
    int evictions() const { return evictions_; }

private:
    struct FontFile {
        std::string name;
        std::vector<char> bytes;
        bool kerning = false;
        // The large face layout is measured with; never closed.
        std::unique_ptr<GlyphFace> layout;
    };
    Glyph& entry(GlyphFace& face, char32_t code);
    void measure(GlyphFace& face, char32_t code, Glyph& glyph);
    void rasterise(GlyphFace& face, char32_t code, Glyph& glyph);
    std::unique_ptr<GlyphFace> open_face(int file, int pixelSize);
    void close_least_used();
    void warm_up();

    AtlasPages& pages_;
    std::vector<FontFile> files_;
    std::array<int, fontCount> fontFile_{};
    std::vector<std::unique_ptr<FontMetrics>> metrics_;
    std::vector<std::unique_ptr<GlyphFace>> faces_;
    // The face each font used last, for the common case of the same text size again.
    std::array<GlyphFace*, fontCount> lastFace_{};
    std::array<double, fontCount> lastScale_{};
    std::uint64_t useClock_ = 0;
    std::uint32_t generation_ = 1;
    std::function<void()> beforeEvict_;
    std::function<void()> beforeFirstGlyph_;
    std::vector<std::uint8_t> scratch_;
    std::int64_t rasterised_ = 0;
    int evictions_ = 0;
    bool ttfStarted_ = false;
    bool warmedUp_ = false;
};

} // namespace vornisk

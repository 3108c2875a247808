// Fonts, faces and the glyph atlas.
#include "platform/sdl/sdl_glyphs.hpp"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "art/art.hpp"

namespace vornisk {

namespace {
// Text bigger than this is drawn scaled up from this size.
constexpr int largestFace = 512;
// Up to this size faces are whole pixels apart; above it 1/12 octave (about 6 %).
constexpr double wholePixelSteps = 32;
// Faces open at once; beyond that the least recently used one is closed.
constexpr std::size_t maxFaces = 64;
// The size of the faces layout is measured with: large, so rounded metrics are exact enough.
constexpr int layoutSize = 1024;
} // namespace

// Precondition: i is below text.size(), because the lead byte is read unchecked. The lead byte's
// high bits give the number of continuation bytes, and each of those adds six bits. The bytes E2
// 82 AC give 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 0x20AC. i moves on by at least one
// byte whatever the input, so loops over a text end.
char32_t utf8_next(std::string_view text, std::size_t& i)
{
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        // A stray continuation byte or a lead of F8 and above uses up just itself.
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is decoded afresh as the next
        // character: C3 41 gives U+FFFD and then A.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, which is below the 0x80 a two-byte form must reach, so it is refused.
    // The whole sequence has been consumed by now and yields a single U+FFFD.
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0xFFFD;
    }
    return code;
}

GlyphCache::GlyphCache(AtlasPages& pages) : pages_(pages) {}

// GlyphFace does not close its font itself, so it happens here: before TTF_Quit, and while the
// bytes in files_ that the fonts read from still exist.
GlyphCache::~GlyphCache()
{
    for (auto& face : faces_) {
        TTF_CloseFont(face->font);
    }
    for (FontFile& file : files_) {
        if (file.layout) {
            TTF_CloseFont(file.layout->font);
        }
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

// Fonts naming the same file share one FontFile and one layout face. A repeated call keeps the
// library and the files already loaded, but rebuilds metrics_, so pointers obtained from metrics()
// before it no longer hold.
bool GlyphCache::open(const std::string& fontDir, std::string& error)
{
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            error = std::string("Could not start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    for (int f = 0; f < fontCount; ++f) {
        const std::string name = font_info(static_cast<Font>(f)).file;
        auto found = std::find_if(files_.begin(), files_.end(), [&name](const FontFile& file) { return file.name == name; });
        if (found == files_.end()) {
            const std::string path = fontDir + "/" + name;
            FontFile file;
            file.name = name;
            std::size_t size = 0;
            if (void* data = SDL_LoadFile(path.c_str(), &size)) {
                const auto* bytes = static_cast<const char*>(data);
                file.bytes.assign(bytes, bytes + size);
                SDL_free(data);
            }
            if (file.bytes.empty()) {
                error = "Could not read the font " + path;
                return false;
            }
            // Moving a FontFile, here or when the vector grows, leaves its byte buffer and its
            // layout face at their addresses, which the open fonts and FontMetrics depend on.
            files_.push_back(std::move(file));
            found = files_.end() - 1;
            const auto index = static_cast<int>(found - files_.begin());
            found->layout = open_face(index, layoutSize);
            if (!found->layout) {
                error = "Could not open the font " + path + ": " + TTF_GetError();
                return false;
            }
            // Pairs every kerned Latin font adjusts: a font without any needs no lookups.
            GlyphFace& layout = *found->layout;
            // Switched on for the probe only: with the flag off, kerning() would return 0 without
            // measuring.
            layout.kerning = true;
            static constexpr const char* pairs[] = {"AV", "To", "Ta", "LT", "Yo", "Wa", "P."};
            for (const char* pair : pairs) {
                found->kerning = found->kerning || kerning(layout, static_cast<unsigned char>(pair[0]),
                                                           static_cast<unsigned char>(pair[1])) != 0;
            }
            // The probe's result goes to the layout face here; open_face() copies it from the file
            // into the faces opened later.
            layout.kerning = found->kerning;
        }
        // An index rather than a pointer, since files_ may still grow and move its elements.
        fontFile_[static_cast<std::size_t>(f)] = static_cast<int>(found - files_.begin());
    }
    metrics_.clear();
    for (int f = 0; f < fontCount; ++f) {
        FontFile& file = files_[static_cast<std::size_t>(fontFile_[static_cast<std::size_t>(f)])];
        // The metrics scale the layout face down to the font's size: for size 16 the unit is 16 /
        // 1024, so an advance of 600 becomes 9.375 pixels.
        metrics_.push_back(std::make_unique<FontMetrics>(*this, *file.layout, font_info(static_cast<Font>(f)).size));
    }
    return true;
}

const FontMetrics* GlyphCache::metrics(Font font) const
{
    const int f = static_cast<int>(font);
    // Until open() has succeeded metrics_ is empty, so valid ids give nullptr as well.
    if (f < 0 || f >= static_cast<int>(metrics_.size())) {
        return nullptr;
    }
    return metrics_[static_cast<std::size_t>(f)].get();
}

double FontMetrics::advance(char32_t code) const
{
    return cache_.advance(face_, code) * unit_;
}

double FontMetrics::kerning(char32_t previous, char32_t code) const
{
    return cache_.kerning(face_, previous, code) * unit_;
}

double FontMetrics::line_width(std::string_view line) const
{
    // The sum stays in whole layout pixels and is scaled once at the end, so no rounding builds up
    // along the line. The initial previous of 0 lies outside the kerned range and adds nothing
    // before the first character.
    int width = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t code = utf8_next(line, i);
        width += cache_.kerning(face_, previous, code) + cache_.advance(face_, code);
        previous = code;
    }
    return width * unit_;
}

// The font reads from the file's bytes for as long as it is open, so they must not be changed or
// freed before it. The caller takes over the duty to close the font.
std::unique_ptr<GlyphFace> GlyphCache::open_face(int file, int pixelSize)
{
    const FontFile& source = files_[static_cast<std::size_t>(file)];
    SDL_RWops* rw = SDL_RWFromConstMem(source.bytes.data(), static_cast<int>(source.bytes.size()));
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (font == nullptr) {
        return nullptr;
    }
    auto face = std::make_unique<GlyphFace>();
    face->file = file;
    face->pixelSize = pixelSize;
    face->font = font;
    face->lineSkip = TTF_FontLineSkip(font);
    face->ascent = TTF_FontAscent(font);
    face->kerning = source.kerning;
    // One cell for each ordered pair of the 95 characters from 32 to 126. The marker differs from
    // 0 so that a measured kerning of 0 is remembered too.
    face->pairKerning.assign(95 * 95, unknownKerning);
    return face;
}

void GlyphCache::close_least_used()
{
    const auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                         [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    if (oldest == faces_.end()) {
        return;
    }
    // Several fonts can share one face when file and pixel size match, so all the shortcuts are
    // searched before the face is destroyed.
    for (GlyphFace*& last : lastFace_) {
        if (last == oldest->get()) {
            last = nullptr;
        }
    }
    // Its glyphs stay in the atlas until the atlas is emptied to make room.
    TTF_CloseFont((*oldest)->font);
    faces_.erase(oldest);
}

GlyphFace* GlyphCache::face(Font font, double scale)
{
    const int f = static_cast<int>(font);
    // Written as a negation so that NaN is refused too.
    if (f < 0 || f >= fontCount || !(scale > 0) || !std::isfinite(scale)) {
        return nullptr;
    }
    if (!warmedUp_ && !files_.empty()) {
        // Set before the callback and the warm-up, because warm_up() calls face() again and would
        // otherwise recurse without end.
        warmedUp_ = true;
        if (beforeFirstGlyph_) {
            beforeFirstGlyph_();
        }
        warm_up();
    }
    const auto fi = static_cast<std::size_t>(f);
    if (lastFace_[fi] != nullptr && lastScale_[fi] == scale) {
        // The shortcut must count as a use as well, or a face in constant use would look the
        // oldest and be closed.
        lastFace_[fi]->lastUse = ++useClock_;
        return lastFace_[fi];
    }
    const double base = font_info(font).size;
    const double exact = base * scale;
    if (exact < 1) {
        return nullptr;
    }
    int pixels = 0;
    if (exact <= wholePixelSteps) {
        pixels = static_cast<int>(std::lround(exact));
    } else {
        // Steps are counted on the scale, so doubling the scale doubles the size before rounding
        // to pixels. A size 20 font at scale 3.1 asks for 62 pixels; 19.59 steps round to 20,
        // which gives 20 * 3.175, or 63 pixels.
        const double steps = std::round(12 * std::log2(scale));
        pixels = static_cast<int>(std::lround(base * std::exp2(steps / 12)));
    }
    pixels = std::clamp(pixels, 1, largestFace);
    const int file = fontFile_[fi];
    GlyphFace* chosen = nullptr;
    for (auto& candidate : faces_) {
        if (candidate->file == file && candidate->pixelSize == pixels) {
            chosen = candidate.get();
            break;
        }
    }
    if (chosen == nullptr) {
        // Room is made before opening, so the new face, whose lastUse is still 0, cannot be the
        // one picked for closing.
        if (faces_.size() >= maxFaces) {
            close_least_used();
        }
        if (auto opened = open_face(file, pixels)) {
            // faces_ holds pointers, so growing it leaves the faces in lastFace_ and those given
            // to callers where they are.
            faces_.push_back(std::move(opened));
            chosen = faces_.back().get();
        }
    }
    if (chosen != nullptr) {
        chosen->lastUse = ++useClock_;
        lastFace_[fi] = chosen;
        lastScale_[fi] = scale;
    }
    return chosen;
}

// Creates an empty, unknown entry for a code not met before. Growth of the map does not move its
// entries, so the reference holds until the face is closed.
Glyph& GlyphCache::entry(GlyphFace& face, char32_t code)
{
    if (code < 128) {
        return face.ascii[code];
    }
    return face.other[code];
}

void GlyphCache::measure(GlyphFace& face, char32_t code, Glyph& glyph)
{
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(face.font, static_cast<Uint32>(code), &minX, &maxX, &minY, &maxY, &advance) != 0) {
        // A glyph without metrics takes no width, and is still marked known so that the font is
        // not asked again.
        advance = 0;
    }
    glyph.known = true;
    glyph.advance = advance;
    glyph.region.page = -1;
    // generation_ starts at 1, so 0 makes the first glyph() call rasterise.
    glyph.generation = 0;
}

int GlyphCache::advance(GlyphFace& face, char32_t code)
{
    Glyph& glyph = entry(face, code);
    if (!glyph.known) {
        measure(face, code, glyph);
    }
    return glyph.advance;
}

namespace {
int text_width(TTF_Font* font, const char* text)
{
    int width = 0;
    int height = 0;
    return TTF_SizeUTF8(font, text, &width, &height) == 0 ? width : 0;
}
} // namespace

int GlyphCache::kerning(GlyphFace& face, char32_t previous, char32_t code)
{
    if (!face.kerning || previous < 32 || previous > 126 || code < 32 || code > 126) {
        return 0;
    }
    // Row is the first character, column the second: A and V give 33 * 95 + 54 = 3189.
    std::int16_t& known = face.pairKerning[(previous - 32) * 95 + (code - 32)];
    if (known != unknownKerning) {
        return known;
    }
    // The shaped width of "abH" less that of "bH" is a's advance plus the pair's kerning;
    // a glyph reaching left of its pen widens a text by that much, so it is taken out.
    int minA = 0;
    int minB = 0;
    int unused = 0;
    int advanceA = 0;
    TTF_GlyphMetrics32(face.font, previous, &minA, &unused, &unused, &unused, &advanceA);
    TTF_GlyphMetrics32(face.font, code, &minB, &unused, &unused, &unused, &unused);
    const char three[] = {static_cast<char>(previous), static_cast<char>(code), 'H', 0};
    const char two[] = {static_cast<char>(code), 'H', 0};
    // The closing H ends both texts alike, so what happens at the right edge cancels out. Widths
    // of 2055 and 1400 with an advance of 700 leave -45; if the first glyph reaches 5 pixels left
    // of its pen, that becomes a kerning of -50.
    const int value = text_width(face.font, three) - text_width(face.font, two) - advanceA + std::min(minA, 0) -
                      std::min(minB, 0);
    // The clamp fits the value into 16 bits and keeps it apart from the unknown marker.
    known = static_cast<std::int16_t>(std::clamp(value, -1000, 1000));
    return known;
}

// The reference stays valid while the face is open, but its region may go stale: a later call for
// another glyph can empty the atlas. Regions are good only while the glyph's generation is the
// current one.
const Glyph& GlyphCache::glyph(GlyphFace& face, char32_t code)
{
    Glyph& glyph = entry(face, code);
    if (!glyph.known) {
        measure(face, code, glyph);
    }
    if (glyph.generation != generation_) {
        rasterise(face, code, glyph);
    }
    return glyph;
}

void GlyphCache::rasterise(GlyphFace& face, char32_t code, Glyph& glyph)
{
    // Stamped before anything can fail, so a blank or failed glyph is not tried again until the
    // generation changes.
    glyph.generation = generation_;
    glyph.region.page = -1;
    if (code == ' ' || code == '\t' || code == '\n' || code == '\r') {
        return;
    }
    ++rasterised_;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face.font, static_cast<Uint32>(code), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return;
    }
    // In this format the bytes lie as red, green, blue, alpha on little-endian machines, so alpha
    // is at offset 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return;
    }
    // The surface spans the line's height from its top, with the baseline at the ascent;
    // the pen sits at its left edge,
    // or further right when the glyph reaches left of the pen.
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    TTF_GlyphMetrics32(face.font, static_cast<Uint32>(code), &minX, &maxX, &minY, &maxY, &advance);
    const int penX = std::max(0, -minX);
    // The box starts inside out; if no pixel has ink, x1 stays below x0 and the glyph keeps page
    // -1.
    int x0 = rgba->w;
    int y0 = rgba->h;
    int x1 = -1;
    int y1 = -1;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < x0) {
        SDL_FreeSurface(rgba);
        return;
    }
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    scratch_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y + y0) * rgba->pitch;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* out = scratch_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                   static_cast<std::size_t>(x)) * 4;
            // Colour is white even where alpha is 0, so filtering at the edges mixes in no dark
            // fringe.
            out[0] = out[1] = out[2] = 255;
            out[3] = row[(x + x0) * 4 + 3];
        }
    }
    SDL_FreeSurface(rgba);
    AtlasRegion region = pages_.add(scratch_.data(), width, height, width * 4, AtlasPages::Edges::transparent);
    if (region.page < 0) {
        // Full: empty the atlas and start again. Glyphs of other faces come back as needed.
        if (beforeEvict_) {
            beforeEvict_();
        }
        pages_.clear();
        // This makes the regions of all faces' glyphs stale at once, without visiting them. The
        // current glyph was stamped with the old number, so it is stamped again below; its pixels
        // are still in scratch_ for the second attempt.
        ++generation_;
        ++evictions_;
        glyph.generation = generation_;
        region = pages_.add(scratch_.data(), width, height, width * 4, AtlasPages::Edges::transparent);
        if (region.page < 0) {
            // A glyph that does not fit even now is left without a region for this generation.
            return;
        }
    }
    glyph.region = region;
    // With minX at -3 the pen is at column 3, so ink from column 0 gets offset -3. Ink starting at
    // row 6 under an ascent of 20 gets -14, which is above the baseline.
    glyph.offsetX = static_cast<float>(x0 - penX);
    glyph.offsetY = static_cast<float>(y0 - face.ascent);
}

void GlyphCache::warm_up()
{
    for (int f = 0; f < fontCount; ++f) {
        GlyphFace* chosen = face(static_cast<Font>(f), 1);
        if (chosen == nullptr) {
            continue;
        }
        // The cell numbers need only digits; everything else may show any printable text.
        const bool digitsOnly = f <= static_cast<int>(Font::fMineTextMip3);
        for (char32_t code = digitsOnly ? U'0' : U' '; code <= (digitsOnly ? U'9' : U'~'); ++code) {
            glyph(*chosen, code);
        }
    }
}

} // namespace vornisk

// The batched SDL renderer behind the Draw interface.
//
// Index: start-up and frames | blend state | quads | pictures and fills | text | canvases
#include "platform/sdl/sdl_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <SDL2/SDL.h>

#include "core/log.hpp"
#include "core/thread_clock.hpp"

namespace vornisk {

namespace {

// At most this many quads wait for one SDL_RenderGeometry call.
constexpr int batchQuads = 65536;
// Atlas pages are square, this size or the renderer's largest texture.
constexpr int atlasPageLimit = 2048;
constexpr int atlasPages = 8;

int max_texture_size(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
        return std::min(info.max_texture_width, info.max_texture_height);
    }
    return 8192;
}

SDL_Color vertex_color(Color color, double alpha)
{
    // NaN counts as transparent.
    const double a = alpha > 0 ? (alpha < 1 ? alpha : 1) : 0;
    return SDL_Color{color.r, color.g, color.b, static_cast<Uint8>(a * 255 + 0.5)};
}

bool usable(double value)
{
    return std::isfinite(value);
}

// Each value times 0 is 0 when finite and NaN otherwise: one test covers all five.
bool all_usable(double a, double b, double c, double d, double e)
{
    return std::isfinite(a * 0 + b * 0 + c * 0 + d * 0 + e * 0);
}

} // namespace

// --- Start-up and frames ------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), maxTextureSize_(max_texture_size(renderer)),
      atlas_(std::min(atlasPageLimit, maxTextureSize_), std::min(atlasPageLimit, maxTextureSize_), atlasPages),
      glyphs_(atlas_), batch_(batchQuads)
{
    atlas_.set_renderer(renderer_);
    glyphs_.set_before_evict([this] { flush(); });
    update_plans();
}

SdlRenderer::~SdlRenderer()
{
    batch_.discard();
    for (Canvas& canvas : canvases_) {
        if (canvas.texture != nullptr) {
            SDL_DestroyTexture(canvas.texture);
        }
    }
}

bool SdlRenderer::start(const std::string& fontDir, std::string& error)
{
    sprites_ = std::make_unique<SpriteAtlas>(atlas_);
    if (!sprites_->build()) {
        error = std::string("The pictures do not fit into the texture atlas: ") + SDL_GetError();
        return false;
    }
    customModes_ = renderer_takes_custom_modes(sprites_->texture(0));
    if (!customModes_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        log("Renderer ", info.name != nullptr ? info.name : "?",
            " has no custom blend modes: copies draw unblended, alpha-only, destination-alpha and erase drawing is "
            "left out");
    }
    update_plans();
    if (!glyphs_.open(fontDir, error)) {
        return false;
    }
    glyphs_.warm_up();
    return true;
}

void SdlRenderer::begin_frame(SDL_Texture* screen)
{
    flush();
    screen_ = screen;
    target_ = noCanvas;
    apply_target();
}

void SdlRenderer::end_frame()
{
    flush();
    target_ = noCanvas;
    apply_target();
}

void SdlRenderer::flush()
{
    drawCalls_ += batch_.flush(renderer_);
}

void SdlRenderer::targets_reset()
{
    lose_canvases();
}

void SdlRenderer::device_reset()
{
    // Waiting quads name textures that are gone.
    batch_.discard();
    batch_.start(nullptr, SDL_BLENDMODE_BLEND);
    // The screen texture went with the rest; the next frame start names the new one.
    screen_ = nullptr;
    lose_canvases();
    // The atlas keeps no copy on the CPU: the pictures are made again (the art is
    // deterministic), the glyphs come back as they are drawn.
    atlas_.reset();
    if (sprites_ && !sprites_->build()) {
        log_player("The pictures could not be made again after the graphics device was reset");
    }
    glyphs_.atlas_emptied();
}

double SdlRenderer::submit_seconds() const
{
    return static_cast<double>(batch_.submit_ticks()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlRenderer::Memory SdlRenderer::memory() const
{
    Memory memory;
    memory.atlasTextures = atlas_.texture_bytes();
    memory.pictures = atlas_.kept_bytes();
    memory.pages = atlas_.page_count();
    return memory;
}

// --- Blend state --------------------------------------------------------------------------

void SdlRenderer::update_plans()
{
    straightPlan_ = blend_plan(blend_, alphaTest_, Source::straight, customModes_);
    premultipliedPlan_ = blend_plan(blend_, alphaTest_, Source::premultiplied, customModes_);
}

void SdlRenderer::set_blend(Blend blend)
{
    if (blend != blend_) {
        blend_ = blend;
        update_plans();
    }
}

void SdlRenderer::set_alpha_test(bool on)
{
    if (on != alphaTest_) {
        alphaTest_ = on;
        update_plans();
    }
}

// --- Quads --------------------------------------------------------------------------------

inline void SdlRenderer::put(SDL_Texture* texture, SDL_BlendMode mode, const Quad& quad, SDL_Color color)
{
    if (!batch_.holds(texture, mode)) {
        flush();
        batch_.start(texture, mode);
    } else if (batch_.full()) {
        flush();
    }
    SDL_Vertex* v = batch_.append();
    v[0] = SDL_Vertex{SDL_FPoint{quad.x[0], quad.y[0]}, color, SDL_FPoint{quad.u0, quad.v0}};
    v[1] = SDL_Vertex{SDL_FPoint{quad.x[1], quad.y[1]}, color, SDL_FPoint{quad.u1, quad.v0}};
    v[2] = SDL_Vertex{SDL_FPoint{quad.x[2], quad.y[2]}, color, SDL_FPoint{quad.u1, quad.v1}};
    v[3] = SDL_Vertex{SDL_FPoint{quad.x[3], quad.y[3]}, color, SDL_FPoint{quad.u0, quad.v1}};
}

void SdlRenderer::emit(SDL_Texture* texture, Source source, const Quad& quad, SDL_Color color)
{
    if (!targetLive_ || texture == nullptr) {
        return;
    }
    // A transparent source changes nothing where blending weighs by its alpha; copies,
    // alpha-only writes and plain destination-alpha drawing still act on it.
    if (color.a == 0) {
        const bool weighsByAlpha = blend_ == Blend::normal || blend_ == Blend::erase || alphaTest_;
        if (weighsByAlpha) {
            return;
        }
    }
    const BlendPlan& plan = source == Source::straight ? straightPlan_ : premultipliedPlan_;
    if (!plan.drawFirst) {
        return;
    }
    if (plan.twoPasses) {
        // Each quad needs both passes before the next one's first: overlapping quads would
        // otherwise multiply each other's alpha.
        put(texture, plan.first, quad, color);
        flush();
        put(texture, plan.second, quad, color);
        flush();
        return;
    }
    put(texture, plan.first, quad, color);
}

// --- Pictures and fills -------------------------------------------------------------------

// Drawn at a scale of a half or less, a frame is taken from the smaller copy that is drawn
// at between a half and one texel a pixel: bilinear filtering alone would skip texels and
// give stepped edges.
LevelUv SdlRenderer::frame_uv(const FrameQuad& frame, double scale) const
{
    if (!(scale <= 0.5) || frame.levels == 0) {
        return LevelUv{frame.u0, frame.v0, frame.u1, frame.v1, frame.page};
    }
    int level = 0;
    while (scale <= 0.5 && level < frame.levels) {
        scale *= 2;
        ++level;
    }
    return sprites_->level(frame, level);
}

void SdlRenderer::fill_rect(double x, double y, double width, double height, Color color, double alpha)
{
    if (!sprites_ || !usable(x) || !usable(y) || !usable(width) || !usable(height) || width == 0 || height == 0) {
        return;
    }
    const auto x0 = static_cast<float>(x);
    const auto y0 = static_cast<float>(y);
    const auto x1 = static_cast<float>(x + width);
    const auto y1 = static_cast<float>(y + height);
    Quad quad{{x0, x1, x1, x0}, {y0, y0, y1, y1}, sprites_->white_u(), sprites_->white_v(), sprites_->white_u(),
              sprites_->white_v()};
    emit(sprites_->texture(sprites_->white().page), Source::straight, quad, vertex_color(color, alpha));
}

inline void SdlRenderer::frame_quad(const FrameQuad& frame, const LevelUv& uv, float x, float y, float xScale,
                                    float yScale, double angle, Quad& quad) const
{
    const float left = -frame.originX * xScale;
    const float top = -frame.originY * yScale;
    const float right = left + frame.width * xScale;
    const float bottom = top + frame.height * yScale;
    quad.u0 = uv.u0;
    quad.v0 = uv.v0;
    quad.u1 = uv.u1;
    quad.v1 = uv.v1;
    if (angle == 0) {
        quad.x[0] = quad.x[3] = x + left;
        quad.x[1] = quad.x[2] = x + right;
        quad.y[0] = quad.y[1] = y + top;
        quad.y[2] = quad.y[3] = y + bottom;
    } else {
        // Counterclockwise on screen, where y grows downward. The turn is taken to one
        // revolution first, so a large angle keeps its precision in float.
        const double turns = angle / 360;
        const auto radians = static_cast<float>((turns - std::floor(turns)) * 2 * std::numbers::pi);
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float lx[4] = {left, right, right, left};
        const float ly[4] = {top, top, bottom, bottom};
        for (int i = 0; i < 4; ++i) {
            quad.x[i] = x + lx[i] * c + ly[i] * s;
            quad.y[i] = y - lx[i] * s + ly[i] * c;
        }
    }
}

void SdlRenderer::picture(Sprite sprite, int frame, double x, double y, double xScale, double yScale, double angle,
                          Color color, double alpha)
{
    if (!sprites_ || !all_usable(x, y, xScale, yScale, angle) || xScale == 0 || yScale == 0) {
        return;
    }
    const FrameQuad* frameQuad = sprites_->quad(sprite, frame);
    if (frameQuad == nullptr) {
        return;
    }
    const auto xs = static_cast<float>(xScale);
    const auto ys = static_cast<float>(yScale);
    const LevelUv uv = frame_uv(*frameQuad, std::max(std::abs(xs), std::abs(ys)));
    Quad quad;
    frame_quad(*frameQuad, uv, static_cast<float>(x), static_cast<float>(y), xs, ys, angle, quad);
    emit(sprites_->texture(uv.page), Source::straight, quad, vertex_color(color, alpha));
}

// The hot path of every board redraw: per picture one table lookup, float maths, and a sine
// and cosine when turned.
void SdlRenderer::pictures(std::span<const PictureItem> items)
{
    if (!sprites_ || !targetLive_) {
        return;
    }
    // What emit() decides for each quad is the same for the whole run; only the modes that
    // need two passes a quad go through it.
    const BlendPlan& plan = straightPlan_;
    if (!plan.drawFirst) {
        return;
    }
    const bool weighsByAlpha = blend_ == Blend::normal || blend_ == Blend::erase || alphaTest_;
    // A run repeats the same frame at the same scale, which picks the same copy of it.
    const FrameQuad* lastFrame = nullptr;
    float lastScale = 0;
    LevelUv uv;
    SDL_Texture* texture = nullptr;
    for (const PictureItem& item : items) {
        if (!all_usable(item.x, item.y, item.xScale, item.yScale, item.angle) || item.xScale == 0 ||
            item.yScale == 0) {
            continue;
        }
        const SDL_Color color = vertex_color(item.color, item.alpha);
        if (color.a == 0 && weighsByAlpha) {
            continue;
        }
        const FrameQuad* frameQuad = sprites_->quad(item.sprite, item.frame);
        if (frameQuad == nullptr) {
            continue;
        }
        const float scale = std::max(std::abs(item.xScale), std::abs(item.yScale));
        if (frameQuad != lastFrame || scale != lastScale) {
            lastFrame = frameQuad;
            lastScale = scale;
            uv = frame_uv(*frameQuad, scale);
            texture = sprites_->texture(uv.page);
        }
        Quad quad;
        frame_quad(*frameQuad, uv, item.x, item.y, item.xScale, item.yScale, item.angle, quad);
        if (plan.twoPasses) {
            emit(texture, Source::straight, quad, color);
        } else if (texture != nullptr) {
            put(texture, plan.first, quad, color);
        }
    }
}

void SdlRenderer::picture_part(Sprite sprite, int frame, double left, double top, double width, double height,
                               double x, double y, double xScale, double yScale, Color color, double alpha)
{
    if (!sprites_ || !usable(left) || !usable(top) || !usable(width) || !usable(height) || !usable(x) ||
        !usable(y) || !usable(xScale) || !usable(yScale)) {
        return;
    }
    const FrameQuad* frameQuad = sprites_->quad(sprite, frame);
    if (frameQuad == nullptr) {
        return;
    }
    const double fw = frameQuad->width;
    const double fh = frameQuad->height;
    // A part reaching past the frame is cut to it; its corner stays where it was asked.
    const double l = std::clamp(left, 0.0, fw);
    const double t = std::clamp(top, 0.0, fh);
    const double r = std::clamp(left + width, 0.0, fw);
    const double b = std::clamp(top + height, 0.0, fh);
    if (r <= l || b <= t) {
        return;
    }
    const LevelUv uv = frame_uv(*frameQuad, std::max(std::abs(xScale), std::abs(yScale)));
    const double du = uv.u1 - uv.u0;
    const double dv = uv.v1 - uv.v0;
    const auto x0 = static_cast<float>(x + (l - left) * xScale);
    const auto y0 = static_cast<float>(y + (t - top) * yScale);
    const auto x1 = static_cast<float>(x + (r - left) * xScale);
    const auto y1 = static_cast<float>(y + (b - top) * yScale);
    Quad quad{{x0, x1, x1, x0},
              {y0, y0, y1, y1},
              static_cast<float>(uv.u0 + du * l / fw),
              static_cast<float>(uv.v0 + dv * t / fh),
              static_cast<float>(uv.u0 + du * r / fw),
              static_cast<float>(uv.v0 + dv * b / fh)};
    emit(sprites_->texture(uv.page), Source::straight, quad, vertex_color(color, alpha));
}

// --- Text ---------------------------------------------------------------------------------

void SdlRenderer::set_text_align(HAlign horizontal, VAlign vertical)
{
    halign_ = horizontal;
    valign_ = vertical;
}

namespace {

int line_count(std::string_view text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The line starting at `start`; `start` moves past it and its line break.
std::string_view next_line(std::string_view text, std::size_t& start)
{
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    return line;
}

} // namespace

TextSize SdlRenderer::measure_text(Font font, std::string_view text)
{
    const FontMetrics* metrics = glyphs_.metrics(font);
    if (metrics == nullptr) {
        return {};
    }
    double widest = 0;
    const int lines = line_count(text);
    std::size_t start = 0;
    for (int i = 0; i < lines; ++i) {
        widest = std::max(widest, metrics->line_width(next_line(text, start)));
    }
    return TextSize{widest, lines * metrics->line_skip()};
}

// Where the first line of a text of `lines` lines starts, above its origin, by the vertical
// alignment; layout pixels.
double SdlRenderer::text_top(int lines, double lineSkip) const
{
    if (valign_ == VAlign::middle) {
        return -lines * lineSkip / 2;
    }
    if (valign_ == VAlign::bottom) {
        return -lines * lineSkip;
    }
    return 0;
}

// Where a line of `width` layout pixels starts, left of its origin, by the horizontal alignment.
double SdlRenderer::line_start(double width) const
{
    if (halign_ == HAlign::center) {
        return -width / 2;
    }
    return halign_ == HAlign::right ? -width : 0;
}

// The quad of one glyph whose pen stands at `pen` on the baseline `baseline` (layout pixels
// from the text's origin at x, y), scaled and turned.
void SdlRenderer::glyph_quad(const Glyph& glyph, const GlyphPlace& place, double pen, double baseline, double x,
                             double y, double xScale, double yScale, Quad& quad)
{
    const double c = place.c;
    const double s = place.s;
    const AtlasRegion& region = glyph.region;
    const double unit = place.unit;
    // The quad takes the region's transparent border along, so a scaled glyph keeps its
    // filtered edge.
    const double tu = (region.u1 - region.u0) / region.width;
    const double tv = (region.v1 - region.v0) / region.height;
    double l = pen + (glyph.offsetX - 1) * unit;
    double t = baseline + (glyph.offsetY - 1) * unit;
    if (place.snap) {
        l = std::round(x + l) - x;
        t = std::round(y + t) - y;
    }
    const double r = l + (region.width + 2) * unit;
    const double b = t + (region.height + 2) * unit;
    const double lx[4] = {l * xScale, r * xScale, r * xScale, l * xScale};
    const double ly[4] = {t * yScale, t * yScale, b * yScale, b * yScale};
    quad.u0 = static_cast<float>(region.u0 - tu);
    quad.v0 = static_cast<float>(region.v0 - tv);
    quad.u1 = static_cast<float>(region.u1 + tu);
    quad.v1 = static_cast<float>(region.v1 + tv);
    for (int k = 0; k < 4; ++k) {
        quad.x[k] = static_cast<float>(x + lx[k] * c + ly[k] * s);
        quad.y[k] = static_cast<float>(y - lx[k] * s + ly[k] * c);
    }
}

// How the glyphs of a text drawn at this scale and angle are placed: face pixels to layout
// pixels, and whether they land on whole pixels. Text drawn at its own size, unturned, is
// snapped: its glyphs are then copied 1:1 and stay as sharp as they were rasterised.
SdlRenderer::GlyphPlace SdlRenderer::glyph_place(Font font, const GlyphFace& face, double xScale, double yScale,
                                                 double angle)
{
    const double size = font_info(font).size;
    GlyphPlace place;
    place.unit = size / face.pixelSize;
    place.snap = angle == 0 && xScale == 1 && yScale == 1 && face.pixelSize == size;
    if (angle != 0) {
        const double radians = angle * std::numbers::pi / 180;
        place.c = std::cos(radians);
        place.s = std::sin(radians);
    }
    return place;
}

// Layout runs in the font's pixels at scale 1, from the large layout face, so a text drawn
// at scale k is exactly k times as wide as measure_text says; the glyph pictures come from
// the face nearest the drawn size and are placed at those positions.
void SdlRenderer::text(Font font, double x, double y, std::string_view text, double xScale, double yScale,
                       double angle, Color color, double alpha)
{
    if (!targetLive_ || text.empty() || !usable(x) || !usable(y) || !usable(xScale) || !usable(yScale) ||
        !usable(angle)) {
        return;
    }
    const FontMetrics* metrics = glyphs_.metrics(font);
    GlyphFace* face = glyphs_.face(font, std::max(std::abs(xScale), std::abs(yScale)));
    if (metrics == nullptr || face == nullptr) {
        return;
    }
    const SDL_Color vertex = vertex_color(color, alpha);
    const GlyphPlace place = glyph_place(font, *face, xScale, yScale, angle);
    const int lines = line_count(text);
    const double lineSkip = metrics->line_skip();
    const double top = text_top(lines, lineSkip);
    std::size_t start = 0;
    for (int lineIndex = 0; lineIndex < lines; ++lineIndex) {
        const std::string_view line = next_line(text, start);
        double pen = halign_ == HAlign::left ? 0 : line_start(metrics->line_width(line));
        const double baseline = top + lineIndex * lineSkip + metrics->ascent();
        char32_t previous = 0;
        for (std::size_t i = 0; i < line.size();) {
            const char32_t code = utf8_next(line, i);
            pen += metrics->kerning(previous, code);
            previous = code;
            const Glyph& glyph = glyphs_.glyph(*face, code);
            if (glyph.region.page >= 0) {
                Quad quad;
                glyph_quad(glyph, place, pen, baseline, x, y, xScale, yScale, quad);
                emit(glyphs_.texture(glyph.region.page), Source::straight, quad, vertex);
            }
            pen += metrics->advance(code);
        }
    }
}

// A run of one-character texts (a board's numbers) places each character once while the face
// stays the same: its glyph, pen and baseline are kept for the next items. Other texts are
// drawn one by one.
void SdlRenderer::texts(Font font, Color color, std::span<const TextItem> items)
{
    const FontMetrics* metrics = glyphs_.metrics(font);
    if (!targetLive_ || metrics == nullptr) {
        return;
    }
    // Places kept from an earlier run, face or atlas are never used: each carries the stamp
    // of the run and face it was made for.
    ++placedStamp_;
    const GlyphFace* placedFace = nullptr;
    int evictions = glyphs_.evictions();
    for (const TextItem& item : items) {
        const std::string_view chars = item.text;
        const unsigned code = chars.size() == 1 ? static_cast<unsigned char>(chars[0]) : 0xFFU;
        if (code >= placed_.size() || code == '\n') {
            text(font, item.x, item.y, chars, item.xScale, item.yScale, item.angle, color, item.alpha);
            continue;
        }
        if (!all_usable(item.x, item.y, item.xScale, item.yScale, item.angle)) {
            continue;
        }
        GlyphFace* face = glyphs_.face(font, std::max(std::abs(item.xScale), std::abs(item.yScale)));
        if (face == nullptr) {
            continue;
        }
        if (face != placedFace) {
            placedFace = face;
            ++placedStamp_;
        }
        PlacedGlyph& p = placed_[code];
        if (p.stamp != placedStamp_) {
            const Glyph glyph = glyphs_.glyph(*face, code);
            // Making room for it may have emptied the atlas under the glyphs placed so far.
            if (evictions != glyphs_.evictions()) {
                evictions = glyphs_.evictions();
                ++placedStamp_;
            }
            p.stamp = placedStamp_;
            p.glyph = glyph;
            p.pen = line_start(metrics->line_width(chars)) + metrics->kerning(0, code);
            p.baseline = text_top(1, metrics->line_skip()) + metrics->ascent();
        }
        if (p.glyph.region.page < 0) {
            continue;
        }
        const GlyphPlace place = glyph_place(font, *face, item.xScale, item.yScale, item.angle);
        Quad quad;
        glyph_quad(p.glyph, place, p.pen, p.baseline, item.x, item.y, item.xScale, item.yScale, quad);
        emit(glyphs_.texture(p.glyph.region.page), Source::straight, quad, vertex_color(color, item.alpha));
    }
}

// --- Canvases -----------------------------------------------------------------------------

SdlRenderer::Canvas* SdlRenderer::find(CanvasId canvas)
{
    for (Canvas& c : canvases_) {
        if (c.id == canvas) {
            return &c;
        }
    }
    return nullptr;
}

const SdlRenderer::Canvas* SdlRenderer::find(CanvasId canvas) const
{
    for (const Canvas& c : canvases_) {
        if (c.id == canvas) {
            return &c;
        }
    }
    return nullptr;
}

SDL_Texture* SdlRenderer::make_canvas_texture(int width, int height)
{
    if (width < 1 || height < 1 || width > maxTextureSize_ || height > maxTextureSize_) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                             texture_size_step(width, maxTextureSize_),
                                             texture_size_step(height, maxTextureSize_));
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    clear_texture(texture);
    return texture;
}

// A new texture holds whatever the driver left there, a reused one the last size's picture:
// both start fully transparent.
void SdlRenderer::clear_texture(SDL_Texture* texture)
{
    flush();
    switch_target(texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    ++drawCalls_;
    apply_target();
}

void SdlRenderer::switch_target(SDL_Texture* texture)
{
    const double start = thread_cpu_seconds();
    SDL_SetRenderTarget(renderer_, texture);
    targetSwitchSeconds_ += thread_cpu_seconds() - start;
}

void SdlRenderer::apply_target()
{
    if (target_ == noCanvas) {
        switch_target(screen_);
        targetLive_ = true;
        return;
    }
    const Canvas* canvas = find(target_);
    targetLive_ = canvas != nullptr && canvas->texture != nullptr;
    if (targetLive_) {
        switch_target(canvas->texture);
    }
}

CanvasId SdlRenderer::canvas_create(int width, int height)
{
    SDL_Texture* texture = make_canvas_texture(width, height);
    if (texture == nullptr) {
        return noCanvas;
    }
    const CanvasId id = nextCanvas_++;
    canvases_.push_back(Canvas{id, texture, width, height, texture_size_step(width, maxTextureSize_),
                               texture_size_step(height, maxTextureSize_)});
    return id;
}

bool SdlRenderer::canvas_exists(CanvasId canvas) const
{
    const Canvas* c = find(canvas);
    return c != nullptr && c->texture != nullptr;
}

int SdlRenderer::canvas_width(CanvasId canvas) const
{
    const Canvas* c = find(canvas);
    return c != nullptr && c->texture != nullptr ? c->width : 0;
}

int SdlRenderer::canvas_height(CanvasId canvas) const
{
    const Canvas* c = find(canvas);
    return c != nullptr && c->texture != nullptr ? c->height : 0;
}

bool SdlRenderer::canvas_resize(CanvasId canvas, int width, int height)
{
    Canvas* c = find(canvas);
    if (c == nullptr || c->texture == nullptr) {
        return false;
    }
    if (width == c->width && height == c->height) {
        return true;
    }
    if (width >= 1 && height >= 1 && texture_size_step(width, maxTextureSize_) == c->textureWidth &&
        texture_size_step(height, maxTextureSize_) == c->textureHeight) {
        // The same step: the texture stays, cleared as a new one would be.
        c->width = width;
        c->height = height;
        clear_texture(c->texture);
        return true;
    }
    SDL_Texture* texture = make_canvas_texture(width, height);
    if (texture == nullptr) {
        return false;
    }
    flush();
    SDL_DestroyTexture(c->texture);
    c->texture = texture;
    c->width = width;
    c->height = height;
    c->textureWidth = texture_size_step(width, maxTextureSize_);
    c->textureHeight = texture_size_step(height, maxTextureSize_);
    if (target_ == canvas) {
        apply_target();
    }
    return true;
}

void SdlRenderer::canvas_free(CanvasId canvas)
{
    const auto found = std::find_if(canvases_.begin(), canvases_.end(), [canvas](const Canvas& c) { return c.id == canvas; });
    if (found == canvases_.end()) {
        return;
    }
    // Quads waiting may read it, or be meant for it.
    flush();
    if (found->texture != nullptr) {
        SDL_DestroyTexture(found->texture);
    }
    canvases_.erase(found);
    if (target_ == canvas) {
        targetLive_ = false;
    }
}

void SdlRenderer::lose_canvases()
{
    flush();
    if (target_ != noCanvas) {
        switch_target(screen_);
    }
    for (Canvas& canvas : canvases_) {
        if (canvas.texture != nullptr) {
            SDL_DestroyTexture(canvas.texture);
            canvas.texture = nullptr;
        }
    }
    if (target_ != noCanvas) {
        targetLive_ = false;
    }
}

void SdlRenderer::set_target(CanvasId canvas)
{
    if (canvas == target_ && (targetLive_ || canvas == noCanvas)) {
        return;
    }
    flush();
    target_ = canvas;
    apply_target();
}

void SdlRenderer::canvas_draw(CanvasId canvas, double x, double y, double xScale, double yScale, double alpha)
{
    const Canvas* c = find(canvas);
    if (c == nullptr || c->texture == nullptr || canvas == target_ || !usable(x) || !usable(y) ||
        !usable(xScale) || !usable(yScale)) {
        return;
    }
    const auto x0 = static_cast<float>(x);
    const auto y0 = static_cast<float>(y);
    const auto x1 = static_cast<float>(x + c->width * xScale);
    const auto y1 = static_cast<float>(y + c->height * yScale);
    Quad quad{{x0, x1, x1, x0},
              {y0, y0, y1, y1},
              0,
              0,
              static_cast<float>(c->width) / static_cast<float>(c->textureWidth),
              static_cast<float>(c->height) / static_cast<float>(c->textureHeight)};
    // Premultiplied contents: opacity scales every channel. Without custom modes the canvas
    // is blended as a straight picture.
    SDL_Color vertex = vertex_color(colorWhite, alpha);
    if (customModes_) {
        vertex.r = vertex.g = vertex.b = vertex.a;
    }
    emit(c->texture, Source::premultiplied, quad, vertex);
}

void SdlRenderer::clear(Color color, double alpha)
{
    flush();
    if (!targetLive_) {
        return;
    }
    const SDL_Color v = vertex_color(color, alpha);
    // Targets hold premultiplied colour.
    const auto premultiply = [&v](Uint8 channel) { return static_cast<Uint8>((channel * v.a + 127) / 255); };
    SDL_SetRenderDrawColor(renderer_, premultiply(v.r), premultiply(v.g), premultiply(v.b), v.a);
    SDL_RenderClear(renderer_);
    ++drawCalls_;
}

} // namespace vornisk

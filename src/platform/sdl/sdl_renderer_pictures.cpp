// The SDL renderer's quads: the batch they wait in, pictures, parts of pictures and fills.
#include "platform/sdl/sdl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_draw_args.hpp"

namespace vornisk {

// --- Quads --------------------------------------------------------------------------------

namespace {
std::uint32_t packed_sdl_color(SDL_Color c)
{
    return packed_color(VertexColor{c.r, c.g, c.b, c.a});
}
} // namespace

inline void SdlRenderer::put(SDL_Texture* texture, SDL_BlendMode mode, const Quad& quad, SDL_Color color)
{
    if (!batch_.holds(texture, mode)) {
        flush_batch();
        batch_.start(texture, mode);
    } else if (batch_.full()) {
        flush_batch();
    }
    write_quad_corners(batch_.append(), quad.x, quad.y, packed_sdl_color(color), quad.u0, quad.v0, quad.u1, quad.v1);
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
        flush_batch();
        put(texture, plan.second, quad, color);
        flush_batch();
        return;
    }
    put(texture, plan.first, quad, color);
}

// --- Pictures and fills -------------------------------------------------------------------

// Drawn at a scale of a half or less, a frame is taken from the smaller copy that is drawn
// at between a half and one texel a pixel: bilinear filtering alone would skip texels and
// give stepped edges.
int SdlRenderer::frame_level(const FrameQuad& frame, double scale, float& low, float& high)
{
    high = std::numeric_limits<float>::max();
    low = 0;
    if (!(scale <= 0.5) || frame.levels == 0) {
        low = frame.levels == 0 ? 0 : 0.5F;
        return 0;
    }
    // Copy k is drawn at scales (2^-(k+1), 2^-k], the smallest copy at every scale below.
    int level = 0;
    while (scale <= 0.5 && level < frame.levels) {
        scale *= 2;
        ++level;
    }
    high = std::ldexp(1.0F, -level);
    low = level < frame.levels ? high / 2 : 0;
    return level;
}

LevelUv SdlRenderer::frame_uv(const FrameQuad& frame, double scale) const
{
    float low = 0;
    float high = 0;
    const int level = frame_level(frame, scale, low, high);
    return level == 0 ? LevelUv{frame.u0, frame.v0, frame.u1, frame.v1, frame.page} : sprites_->level(frame, level);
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

void SdlRenderer::frame_quad(const FrameQuad& frame, const LevelUv& uv, float x, float y, float xScale,
                                    float yScale, double angle, Quad& quad, TurnedCorners* turned) const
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
        const TurnedCorners corners = turned_corners(left, right, top, bottom, std::cos(radians), std::sin(radians));
        place_turned(corners, x, y, quad.x, quad.y);
        if (turned != nullptr) {
            *turned = corners;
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
    // Room taken in the batch for the quads of the run: `written` quads are at `out`, with
    // room for `room` more; a change of texture or a full batch takes new room.
    QuadVertex* out = nullptr;
    int room = 0;
    int written = 0;
    const auto take_in = [&] {
        batch_.add(written);
        written = 0;
        room = 0;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PictureItem& item = items[i];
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
            SDL_Texture* const next = sprites_->texture(uv.page);
            if (next != texture) {
                take_in();
                texture = next;
            }
        }
        if (texture == nullptr) {
            continue;
        }
        Quad quad;
        frame_quad(*frameQuad, uv, item.x, item.y, item.xScale, item.yScale, item.angle, quad);
        if (plan.twoPasses) {
            take_in();
            emit(texture, Source::straight, quad, color);
            continue;
        }
        if (room == 0) {
            take_in();
            if (!batch_.holds(texture, plan.first)) {
                flush_batch();
                batch_.start(texture, plan.first);
            } else if (batch_.full()) {
                flush_batch();
            }
            out = batch_.room(static_cast<int>(std::min<std::size_t>(items.size() - i, 1 << 20)), room);
        }
        write_quad_corners(out, quad.x, quad.y, packed_sdl_color(color), quad.u0, quad.v0, quad.u1, quad.v1);
        out += quadVertices;
        ++written;
        --room;
    }
    take_in();
}

// --- Runs of pictures written straight into the batch --------------------------------------

PictureRun& SdlRenderer::picture_run(Sprite sprite, int frame, std::size_t count)
{
    run_.start(sprite, frame, count);
    return run_;
}

void SdlRenderer::BatchedRun::start(Sprite sprite, int frame, std::size_t count)
{
    const SdlRenderer& r = renderer_;
    sprite_ = sprite;
    frame_ = frame;
    expected_ = count;
    out_ = nullptr;
    room_ = 0;
    written_ = 0;
    // No scale is in the range yet: the first picture takes the room and sets it.
    lowScale_ = 1;
    highScale_ = 0;
    leastAlpha_ = r.blend_ == Blend::normal || r.blend_ == Blend::erase || r.alphaTest_ ? 1 : 0;
    frameQuad_ = r.sprites_ ? r.sprites_->quad(sprite, frame) : nullptr;
    if (frameQuad_ != nullptr) {
        shape_.originX = frameQuad_->originX;
        shape_.originY = frameQuad_->originY;
        shape_.width = frameQuad_->width;
        shape_.height = frameQuad_->height;
    }
}

void SdlRenderer::BatchedRun::take_in()
{
    renderer_.batch_.add(written_);
    expected_ -= std::min(expected_, static_cast<std::size_t>(written_));
    written_ = 0;
    room_ = 0;
}

void SdlRenderer::BatchedRun::end()
{
    take_in();
    lowScale_ = 1;
    highScale_ = 0;
}

void SdlRenderer::BatchedRun::draw_other(float x, float y, float scale, float angle, const RunColor& color)
{
    take_in();
    SdlRenderer& r = renderer_;
    const BlendPlan& plan = r.straightPlan_;
    const bool batched = angle == 0 && scale > 0 && scale <= std::numeric_limits<float>::max() &&
                         x * 0 + y * 0 == 0 && frameQuad_ != nullptr && r.targetLive_ && plan.drawFirst &&
                         !plan.twoPasses;
    if (!batched) {
        r.picture(sprite_, frame_, x, y, scale, scale, angle, color.color, color.alpha);
        return;
    }
    if (color.vertex.a < leastAlpha_) {
        return;
    }
    // The copy this scale draws from, and the scales that draw from it too.
    frame_level(*frameQuad_, scale, lowScale_, highScale_);
    const LevelUv uv = r.frame_uv(*frameQuad_, scale);
    SDL_Texture* const texture = r.sprites_->texture(uv.page);
    if (texture == nullptr) {
        lowScale_ = 1;
        highScale_ = 0;
        return;
    }
    shape_.u0 = uv.u0;
    shape_.v0 = uv.v0;
    shape_.u1 = uv.u1;
    shape_.v1 = uv.v1;
    if (!r.batch_.holds(texture, plan.first)) {
        r.flush_batch();
        r.batch_.start(texture, plan.first);
    } else if (r.batch_.full()) {
        r.flush_batch();
    }
    out_ = r.batch_.room(static_cast<int>(std::clamp<std::size_t>(expected_, 1, 1 << 20)), room_);
    write(x, y, scale, color);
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

} // namespace vornisk

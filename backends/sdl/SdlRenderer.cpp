#include "backends/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "backends/sdl/FramePixels.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/UprightRectangle.h"

namespace engine {
namespace {
constexpr size_t kMaxScaledCopies = 64;
constexpr long kScaledCopyExtraPixels = 256 * 256;
}  // namespace

// What the renderer keeps for a picture: whether it is opaque or one colour, a few copies
// of it stretched to the sizes it is drawn at (stretching is several times
// slower than a copy, and a sprite keeps its size from frame to frame), and,
// only once it is drawn turned, flipped or stretched past the copies, an SDL
// texture of it. Upright pictures are drawn from their own pixels. The SDL
// renderer frees all its textures when it goes, so a handle outliving its
// canvas frees nothing.
class SdlTextureHandle : public Texture::Handle {
public:
    SdlTextureHandle(std::weak_ptr<SdlCanvas> canvas, bool opaque, std::optional<std::uint32_t> oneColour, long pixels)
        : canvas_(std::move(canvas)), opaque_(opaque), oneColour_(oneColour),
          budget_(4 * pixels + kScaledCopyExtraPixels) {}
    ~SdlTextureHandle() override {
        if (whole_ && canvas_.lock()) SDL_DestroyTexture(whole_);
    }
    bool belongsTo(const SdlCanvas* canvas) const { return canvas_.lock().get() == canvas; }
    SDL_Texture* whole() const { return whole_; }
    void setWhole(SDL_Texture* texture) { whole_ = texture; }
    // Every pixel fully opaque: drawn unfaded, it is copied, not blended.
    bool isOpaque() const { return opaque_; }
    // Every pixel the same (RGBA bytes in memory order): stretched, it stays
    // that colour, so it is drawn as a fill (a screen shade), never stretched.
    const std::optional<std::uint32_t>& oneColour() const { return oneColour_; }

    struct ScaledCopy {
        SDL_Rect source;
        Image image;  // RGBA, source stretched to the image's size
        std::uint64_t lastUse;
    };
    const Image* findCopy(const SDL_Rect& source, int width, int height, std::uint64_t frame) {
        for (auto& copy : copies_) {
            if (copy.image.width == width && copy.image.height == height && SDL_RectEquals(&copy.source, &source)) {
                copy.lastUse = frame;
                return &copy.image;
            }
        }
        return nullptr;
    }
    // Keeps the copies within a count and a pixel budget, dropping the least
    // recently used; a copy drawn in this frame stays whatever the budget, so
    // a picture drawn at several sizes in every frame is never stretched
    // again (the copies of one frame are bounded by what the frame draws).
    const Image& addCopy(ScaledCopy copy) {
        copyPixels_ += long(copy.image.width) * copy.image.height;
        const std::uint64_t frame = copy.lastUse;
        copies_.push_back(std::move(copy));
        while (copies_.size() > kMaxScaledCopies || copyPixels_ > budget_) {
            auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                           [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
            if (oldest->lastUse >= frame) break;  // all drawn in this frame
            copyPixels_ -= long(oldest->image.width) * oldest->image.height;
            copies_.erase(oldest);
        }
        return copies_.back().image;  // the new copy is of this frame: never the one dropped
    }

private:
    std::weak_ptr<SdlCanvas> canvas_;
    SDL_Texture* whole_ = nullptr;
    bool opaque_;
    std::optional<std::uint32_t> oneColour_;
    long budget_;
    long copyPixels_ = 0;
    std::vector<ScaledCopy> copies_;
};

namespace {

std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }


}  // namespace

SdlRenderer::SdlRenderer(std::shared_ptr<SdlCanvas> canvas) : canvas_(std::move(canvas)) {}

void SdlRenderer::beginFrame(Size windowPoints) {
    SDL_Renderer* r = canvas_->renderer();
    scaleX_ = windowPoints.width > 0 ? float(canvas_->width()) / windowPoints.width : 1;
    scaleY_ = windowPoints.height > 0 ? float(canvas_->height()) / windowPoints.height : 1;
    clips_.clear();
    drawCalls_ = 0;
    ++frame_;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    sdlDrew_ = true;
}

void SdlRenderer::endFrame() { canvas_->present(); }

Vec2 SdlRenderer::toPixels(Vec2 p) const { return {p.x * scaleX_, float(canvas_->height()) - p.y * scaleY_}; }

SdlRenderer::PixelRect SdlRenderer::toPixelRect(const Rect& r) const {
    int x0 = int(std::lround(r.minX() * scaleX_)), x1 = int(std::lround(r.maxX() * scaleX_));
    int y0 = int(std::lround(float(canvas_->height()) - r.maxY() * scaleY_));
    int y1 = int(std::lround(float(canvas_->height()) - r.minY() * scaleY_));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Texture* SdlRenderer::upload(const std::uint8_t* rgba, int width, int height, int pitch, const std::string& name) {
    // Streaming, so the pixels are converted straight into the texture's own
    // memory (no buffer between); it draws like a static one.
    SDL_Texture* t =
        SDL_CreateTexture(canvas_->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) {
        log("texture %s not uploaded: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    void* pixels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &texturePitch) != 0) {
        log("texture %s not uploaded: %s", name.c_str(), SDL_GetError());
        SDL_DestroyTexture(t);
        return nullptr;
    }
    // One swap of red and blue a pixel (SDL's general converter takes several times as long).
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = rgba + size_t(y) * size_t(pitch);
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + size_t(y) * size_t(texturePitch));
        for (int x = 0; x < width; ++x, from += 4)
            to[x] = std::uint32_t(from[3]) << 24 | std::uint32_t(from[0]) << 16 | std::uint32_t(from[1]) << 8 | from[2];
    }
    SDL_UnlockTexture(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++uploads_;
    return t;
}

SdlTextureHandle* SdlRenderer::handleFor(const Texture& texture) {
    if (auto* handle = dynamic_cast<SdlTextureHandle*>(texture.rendererHandle());
        handle && handle->belongsTo(canvas_.get()))
        return handle;
    // A picture that let its pixels go (for a renderer that uploads them)
    // reads them back: this renderer draws from them.
    if (!texture.restorePixels()) return nullptr;
    const Image& image = texture.image();
    bool opaque = true;
    for (size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
    std::optional<std::uint32_t> oneColour;
    if (image.hasPixels()) {
        std::uint32_t first;
        std::memcpy(&first, image.pixels.data(), 4);
        bool same = true;
        for (size_t i = 4; i < image.pixels.size() && same; i += 4) same = std::memcmp(&image.pixels[i], &first, 4) == 0;
        if (same) oneColour = first;
    }
    auto handle = std::make_unique<SdlTextureHandle>(canvas_, opaque, oneColour, long(image.width) * image.height);
    SdlTextureHandle* raw = handle.get();
    texture.setRendererHandle(std::move(handle));
    return raw;
}

SDL_Texture* SdlRenderer::wholeTexture(const Texture& texture, SdlTextureHandle& handle) {
    if (SDL_Texture* t = handle.whole()) return t;
    if (!texture.restorePixels()) return nullptr;
    const Image& image = texture.image();
    SDL_Texture* t = upload(image.pixels.data(), image.width, image.height, image.width * 4, texture.name());
    handle.setWhole(t);
    return t;
}

const Image* SdlRenderer::scaledCopy(const Texture& texture, SdlTextureHandle& handle, const SDL_Rect& source,
                                     int width, int height) {
    if (const Image* copy = handle.findCopy(source, width, height, frame_)) return copy;
    if (long(width) * height > 2L * canvas_->width() * canvas_->height()) return nullptr;  // stretched each time
    if (!texture.restorePixels()) return nullptr;
    const Image& image = texture.image();
    SDL_Rect inside{0, 0, image.width, image.height}, clipped;
    if (!SDL_IntersectRect(&source, &inside, &clipped) || !SDL_RectEquals(&clipped, &source)) return nullptr;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    Image stretched = Image::sizeOnly(width, height);
    stretched.pixels.resize(size_t(width) * size_t(height) * 4);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(stretched.pixels.data(), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
    const bool done = from && to && SDL_SoftStretchLinear(from, &source, to, nullptr) == 0;
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    if (!done) return nullptr;
    ++uploads_;
    return &handle.addCopy({source, std::move(stretched), frame_});
}

std::optional<FrameRows> SdlRenderer::frameRowsAt(const SDL_Rect& target, SDL_Rect& visible) {
    SDL_Rect limit{0, 0, canvas_->width(), canvas_->height()};
    if (!clips_.empty()) limit = {clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
    if (!SDL_IntersectRect(&target, &limit, &visible)) visible = {0, 0, 0, 0};
    FrameRows frame = canvas_->rows();
    if (!frame.first) return std::nullopt;
    if (sdlDrew_) {  // SDL's own drawing so far lands first
        SDL_RenderFlush(canvas_->renderer());
        sdlDrew_ = false;
    }
    frame.first += std::ptrdiff_t(visible.y) * frame.pitch + std::ptrdiff_t(visible.x) * 4;
    return frame;
}

bool SdlRenderer::drawRows(const Image& image, SDL_Rect source, SDL_Rect target, FrameModulate modulate, bool blend) {
    // The source within the picture, the target within the frame and the clip.
    SDL_Rect inside{0, 0, image.width, image.height}, within;
    if (!SDL_IntersectRect(&source, &inside, &within)) return true;
    target.x += within.x - source.x, target.y += within.y - source.y;
    target.w = within.w, target.h = within.h;
    SDL_Rect visible;
    std::optional<FrameRows> frame = frameRowsAt(target, visible);
    if (!frame) return false;
    if (visible.w <= 0 || visible.h <= 0) return true;
    const int pitch = image.width * 4;
    PictureRows rows{image.pixels.data() + std::ptrdiff_t(within.y + visible.y - target.y) * pitch +
                         std::ptrdiff_t(within.x + visible.x - target.x) * 4,
                     pitch};
    drawPictureRows(rows, *frame, visible.w, visible.h, modulate, blend);
    return true;
}

bool SdlRenderer::fillRows(std::uint32_t rgba, SDL_Rect target, FrameModulate modulate, bool blend) {
    SDL_Rect visible;
    std::optional<FrameRows> frame = frameRowsAt(target, visible);
    if (!frame) return false;
    if (visible.w <= 0 || visible.h <= 0) return true;
    // One row of the colour, read again for every row of the fill.
    fillRow_.resize(size_t(visible.w));
    std::fill(fillRow_.begin(), fillRow_.end(), rgba);
    drawPictureRows({reinterpret_cast<const std::uint8_t*>(fillRow_.data()), 0}, *frame, visible.w, visible.h,
                    modulate, blend);
    return true;
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& source, const Vec2 (&quad)[4], Color4F modulate) {
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    std::uint8_t r = toByte(modulate.r), g = toByte(modulate.g), b = toByte(modulate.b), a = toByte(modulate.a);
    if (a == 0 || source.size.width <= 0 || source.size.height <= 0) return;
    SdlTextureHandle* handle = handleFor(texture);
    if (!handle) return;
    SDL_Renderer* renderer = canvas_->renderer();
    ++drawCalls_;

    if (std::optional<Rect> upright = uprightQuadOf(quad)) {
        PixelRect d = toPixelRect(*upright);
        if (d.w <= 0 || d.h <= 0) return;
        SDL_Rect dst{d.x, d.y, d.w, d.h};
        SDL_Rect src{int(std::lround(source.minX())), int(std::lround(source.minY())),
                     int(std::lround(source.size.width)), int(std::lround(source.size.height))};
        // Drawn at its own size (a half-pixel position): keep the size, not both rounded edges.
        if (std::fabs(upright->size.width * scaleX_ - float(src.w)) < 0.5f) dst.w = src.w;
        if (std::fabs(upright->size.height * scaleY_ - float(src.h)) < 0.5f) dst.h = src.h;
        const bool blend = !(handle->isOpaque() && a == 255);
        int flip = SDL_FLIP_NONE;
        if (quad[1].x < quad[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (quad[3].y < quad[0].y) flip |= SDL_FLIP_VERTICAL;
        if (const auto& colour = handle->oneColour())
            if (fillRows(*colour, dst, {r, g, b, a}, blend)) return;  // one colour at any size
        if (flip == SDL_FLIP_NONE) {
            // Drawn from the picture's own pixels, or from its copy at this size.
            const Image* pixels = nullptr;
            SDL_Rect from = src;
            if (src.w == dst.w && src.h == dst.h) {
                if (texture.restorePixels()) pixels = &texture.image();
            } else if ((pixels = scaledCopy(texture, *handle, src, dst.w, dst.h))) {
                from = {0, 0, dst.w, dst.h};
            }
            if (pixels && drawRows(*pixels, from, dst, {r, g, b, a}, blend)) return;
        }
        // Flipped, or stretched past the copies: SDL's renderer, from an SDL texture.
        SDL_Texture* t = wholeTexture(texture, *handle);
        if (!t) return;
        SDL_SetTextureColorMod(t, r, g, b);
        SDL_SetTextureAlphaMod(t, a);
        SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopy(renderer, t, &src, &dst);
        else
            SDL_RenderCopyEx(renderer, t, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        sdlDrew_ = true;
        return;
    }
    // Rotated or skewed: two textured triangles; the vertex colour modulates.
    SDL_Texture* t = wholeTexture(texture, *handle);
    if (!t) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    float tw = float(texture.pixelWidth()), th = float(texture.pixelHeight());
    float u0 = source.minX() / tw, u1 = source.maxX() / tw, v0 = source.minY() / th, v1 = source.maxY() / th;
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v1, v1, v0, v0};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(quad[i]);
        vertices[i].position = {p.x, p.y};
        vertices[i].color = {r, g, b, a};
        vertices[i].tex_coord = {u[i], v[i]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, t, vertices, 4, indices, 6);
    sdlDrew_ = true;
}

void SdlRenderer::fillPolygon(const Vec2* points, int count, Color4F color) {
    if (!points || count < 3) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    std::uint8_t r = toByte(color.r), g = toByte(color.g), b = toByte(color.b), a = toByte(color.a);
    if (a == 0) return;
    SDL_Renderer* renderer = canvas_->renderer();
    ++drawCalls_;
    if (std::optional<Rect> upright = uprightRectangleOf(points, count)) {
        PixelRect d = toPixelRect(*upright);
        if (d.w <= 0 || d.h <= 0) return;
        SDL_Rect rect{d.x, d.y, d.w, d.h};
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        if (a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);  // a plain fill
        SDL_RenderFillRect(renderer, &rect);
        if (a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        sdlDrew_ = true;
        return;
    }
    std::vector<SDL_Vertex> vertices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Vec2 p = toPixels(points[i]);
        vertices[size_t(i)] = {{p.x, p.y}, {r, g, b, a}, {0, 0}};
    }
    std::vector<int> indices;
    indices.reserve(size_t(count - 2) * 3);
    for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), count, indices.data(), int(indices.size()));
    sdlDrew_ = true;
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    PixelRect c = toPixelRect(worldRect);
    int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
    int x1 = std::min(c.x + c.w, canvas_->width()), y1 = std::min(c.y + c.h, canvas_->height());
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        x0 = std::max(x0, o.x), y0 = std::max(y0, o.y);
        x1 = std::min(x1, o.x + o.w), y1 = std::min(y1, o.y + o.h);
    }
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // An empty clip is handled by skipping draws: SDL takes an empty rectangle as "no clip".
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
        SDL_RenderSetClipRect(canvas_->renderer(), nullptr);
        return;
    }
    const PixelRect& c = clips_.back();
    SDL_Rect rect{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(canvas_->renderer(), &rect);
}

}  // namespace engine

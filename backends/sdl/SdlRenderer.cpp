#include "backends/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr size_t kMaxScaledCopies = 4;

// An uploaded texture and a few copies of it stretched to the sizes it is
// drawn at (a stretched blend costs SDL's software renderer several times an
// unstretched one, and a sprite keeps its size from frame to frame). The SDL
// renderer frees all its textures when it goes, so a handle outliving its
// canvas frees nothing.
class SdlTextureHandle : public Texture::Handle {
public:
    SdlTextureHandle(std::weak_ptr<SdlCanvas> canvas, SDL_Texture* texture)
        : canvas_(std::move(canvas)), texture_(texture) {}
    ~SdlTextureHandle() override {
        if (!canvas_.lock()) return;
        SDL_DestroyTexture(texture_);
        for (auto& copy : copies_) SDL_DestroyTexture(copy.texture);
    }
    bool belongsTo(const SdlCanvas* canvas) const { return canvas_.lock().get() == canvas; }
    SDL_Texture* texture() const { return texture_; }

    struct ScaledCopy {
        SDL_Rect source;
        int width, height;
        SDL_Texture* texture;
        std::uint64_t lastUse;
    };
    ScaledCopy* findCopy(const SDL_Rect& source, int width, int height, std::uint64_t frame) {
        for (auto& copy : copies_) {
            if (copy.width == width && copy.height == height && SDL_RectEquals(&copy.source, &source)) {
                copy.lastUse = frame;
                return &copy;
            }
        }
        return nullptr;
    }
    void addCopy(ScaledCopy copy) {
        if (copies_.size() >= kMaxScaledCopies) {
            auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                           [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
            SDL_DestroyTexture(oldest->texture);
            copies_.erase(oldest);
        }
        copies_.push_back(copy);
    }

private:
    std::weak_ptr<SdlCanvas> canvas_;
    SDL_Texture* texture_;
    std::vector<ScaledCopy> copies_;
};

std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool nearlyEqual(float a, float b) { return std::fabs(a - b) < 1e-3f; }

}  // namespace

SdlRenderer::SdlRenderer(std::shared_ptr<SdlCanvas> canvas) : canvas_(std::move(canvas)) {}

void SdlRenderer::beginFrame(Size windowPoints) {
    SDL_Renderer* r = canvas_->renderer();
    scaleX_ = windowPoints.width > 0 ? float(canvas_->width()) / windowPoints.width : 1;
    scaleY_ = windowPoints.height > 0 ? float(canvas_->height()) / windowPoints.height : 1;
    clips_.clear();
    drawCalls_ = 0;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() { canvas_->present(); }

Vec2 SdlRenderer::toPixels(Vec2 p) const { return {p.x * scaleX_, float(canvas_->height()) - p.y * scaleY_}; }

SdlRenderer::PixelRect SdlRenderer::toPixelRect(const Rect& r) const {
    int x0 = int(std::lround(r.minX() * scaleX_)), x1 = int(std::lround(r.maxX() * scaleX_));
    int y0 = int(std::lround(float(canvas_->height()) - r.maxY() * scaleY_));
    int y1 = int(std::lround(float(canvas_->height()) - r.minY() * scaleY_));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    if (auto* handle = dynamic_cast<SdlTextureHandle*>(texture.rendererHandle());
        handle && handle->belongsTo(canvas_.get()))
        return handle->texture();
    if (!texture.hasPixels()) return nullptr;
    const Image& image = texture.image();
    SDL_Texture* t = SDL_CreateTexture(canvas_->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        log("texture %s not uploaded: %s", texture.name().c_str(), SDL_GetError());
        texture.setRendererHandle(nullptr);
        return nullptr;
    }
    std::vector<std::uint8_t> argb(image.pixels.size());
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    texture.setRendererHandle(std::make_unique<SdlTextureHandle>(canvas_, t));
    ++uploads_;
    return t;
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& source, const Vec2 (&quad)[4], Color4F modulate) {
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    std::uint8_t r = toByte(modulate.r), g = toByte(modulate.g), b = toByte(modulate.b), a = toByte(modulate.a);
    if (a == 0 || source.size.width <= 0 || source.size.height <= 0) return;
    SDL_Texture* t = textureFor(texture);
    if (!t) return;
    SDL_Renderer* renderer = canvas_->renderer();
    ++drawCalls_;

    bool upright = nearlyEqual(quad[0].y, quad[1].y) && nearlyEqual(quad[2].y, quad[3].y) &&
                   nearlyEqual(quad[0].x, quad[3].x) && nearlyEqual(quad[1].x, quad[2].x);
    if (upright) {
        float left = std::min(quad[0].x, quad[1].x), right = std::max(quad[0].x, quad[1].x);
        float bottom = std::min(quad[0].y, quad[3].y), top = std::max(quad[0].y, quad[3].y);
        PixelRect d = toPixelRect(Rect(left, bottom, right - left, top - bottom));
        if (d.w <= 0 || d.h <= 0) return;
        SDL_Rect dst{d.x, d.y, d.w, d.h};
        SDL_Rect src{int(std::lround(source.minX())), int(std::lround(source.minY())),
                     int(std::lround(source.size.width)), int(std::lround(source.size.height))};
        SDL_SetTextureColorMod(t, r, g, b);
        SDL_SetTextureAlphaMod(t, a);
        int flip = SDL_FLIP_NONE;
        if (quad[1].x < quad[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (quad[3].y < quad[0].y) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopy(renderer, t, &src, &dst);
        else
            SDL_RenderCopyEx(renderer, t, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    // Rotated or skewed: two textured triangles; the vertex colour modulates.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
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
}

void SdlRenderer::fillPolygon(const Vec2* points, int count, Color4F color) {
    if (!points || count < 3) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    std::uint8_t r = toByte(color.r), g = toByte(color.g), b = toByte(color.b), a = toByte(color.a);
    if (a == 0) return;
    SDL_Renderer* renderer = canvas_->renderer();
    ++drawCalls_;
    bool rectangle = count == 4 &&
                     ((nearlyEqual(points[0].y, points[1].y) && nearlyEqual(points[1].x, points[2].x) &&
                       nearlyEqual(points[2].y, points[3].y) && nearlyEqual(points[3].x, points[0].x)) ||
                      (nearlyEqual(points[0].x, points[1].x) && nearlyEqual(points[1].y, points[2].y) &&
                       nearlyEqual(points[2].x, points[3].x) && nearlyEqual(points[3].y, points[0].y)));
    if (rectangle) {
        float x0 = std::min({points[0].x, points[1].x, points[2].x}), x1 = std::max({points[0].x, points[1].x, points[2].x});
        float y0 = std::min({points[0].y, points[1].y, points[2].y}), y1 = std::max({points[0].y, points[1].y, points[2].y});
        PixelRect d = toPixelRect(Rect(x0, y0, x1 - x0, y1 - y0));
        if (d.w <= 0 || d.h <= 0) return;
        SDL_Rect rect{d.x, d.y, d.w, d.h};
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        SDL_RenderFillRect(renderer, &rect);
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

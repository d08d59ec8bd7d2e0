/*
 * Turns draw calls into a list of records instead of pixels. Each call copies its points, its
 * colour and the clip on top of the stack at that moment, so later pushes and pops leave earlier
 * records unchanged. The list stays readable after a frame ends, until the next beginFrame()
 * empties it.
 */
#include "engine/render/RecordingRenderer.h"

#include <algorithm>

#include "engine/render/PerspectiveQuad.h"
#include "engine/render/Texture.h"

namespace engine {

void RecordingRenderer::beginFrame(Size) {
    draws_.clear();
    clips_.clear();
}

void RecordingRenderer::drawTexture(const Texture& texture, const Rect& sourcePixels, const Vec2 (&quad)[4],
                                    Color4F modulate) {
    Draw d;
    d.texture = &texture;
    d.textureName = texture.name();
    d.source = sourcePixels;
    d.points.assign(quad, quad + 4);
    d.color = modulate;
    if (!clips_.empty()) d.clip = clips_.back();
    draws_.push_back(std::move(d));
}

void RecordingRenderer::drawTexturePerspective(const Texture& texture, const Rect& sourcePixels,
                                               const PerspectiveQuad& quad, Color4F modulate) {
    drawTexture(texture, sourcePixels, quad.corners, modulate);
    // drawTexture() has just appended this quad's record, so back() is that one.
    draws_.back().depths.assign(quad.w, quad.w + 4);
}

void RecordingRenderer::fillPolygon(const Vec2* points, int count, Color4F color) {
    Draw d;
    d.points.assign(points, points + count);
    d.color = color;
    if (!clips_.empty()) d.clip = clips_.back();
    draws_.push_back(std::move(d));
}

void RecordingRenderer::pushClip(const Rect& r) {
    if (clips_.empty()) {
        clips_.push_back(r);
        return;
    }
    const Rect& o = clips_.back();
    float x0 = std::max(o.minX(), r.minX()), y0 = std::max(o.minY(), r.minY());
    float x1 = std::min(o.maxX(), r.maxX()), y1 = std::min(o.maxY(), r.maxY());
    // Clips that do not meet give a size of 0, not a negative one: x ranges 0 to 10 and 20 to 30
    // give 10 - 20, raised to 0.
    clips_.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
}

void RecordingRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine

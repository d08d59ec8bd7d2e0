#pragma once
// A renderer that remembers what the last frame drew, in order: textured
// quads and filled polygons with their colours and the clip in force. Tests
// check drawing order, tint, opacity and clipping with it, without pixels.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class RecordingRenderer : public Renderer {
public:
    struct Draw {
        const Texture* texture = nullptr;  // null for a polygon
        std::string textureName;
        Rect source;
        std::vector<Vec2> points;  // quad corners or polygon points, in points
        std::vector<float> depths;  // a perspective quad's corner weights (PerspectiveQuad::w); empty when flat
        Color4F color;
        std::optional<Rect> clip;  // intersection of the clips pushed
    };

    void beginFrame(Size windowPoints) override;
    void endFrame() override { ++frames_; }
    void drawTexture(const Texture& texture, const Rect& sourcePixels, const Vec2 (&quad)[4], Color4F modulate) override;
    // Remembered as one quad with its corner depths.
    void drawTexturePerspective(const Texture& texture, const Rect& sourcePixels, const PerspectiveQuad& quad,
                                Color4F modulate) override;
    void fillPolygon(const Vec2* points, int count, Color4F color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    const std::vector<Draw>& recorded() const { return draws_; }
    int frames() const { return frames_; }
    int clipDepth() const { return int(clips_.size()); }

private:
    std::vector<Draw> draws_;
    std::vector<Rect> clips_;
    int frames_ = 0;
};

}  // namespace engine

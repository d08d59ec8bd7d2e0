#pragma once
// A picture on screen. Its content size in points is the texture region's
// pixel size divided by the director's content scale factor (art drawn for a
// 640-pixel-wide screen). Anchor (0.5, 0.5), counting for the position.
// The colour tints the picture (multiplies it); opacity is the node's own.
// A sprite of a missing picture is still a sprite: no texture, size zero.
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    // The picture at an asset path, through the texture cache.
    static RefPtr<Sprite> create(const std::string& path);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    // A region of the texture, in its pixels (origin top left).
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& pixelRect);

    // The whole picture; the content size follows.
    void setTexture(Texture* texture);
    // Replaces the picture by the one at an asset path (nothing when missing).
    void setTexture(const std::string& path);
    Texture* getTexture() const { return texture_.get(); }
    // Part of the picture; the content size follows.
    void setTextureRect(const Rect& pixelRect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    bool supportsOpacity() const override { return true; }
    bool supportsColor() const override { return true; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;
    bool init() override;

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine

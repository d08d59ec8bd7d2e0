#pragma once
// A layer filled with one colour at the layer's opacity. Spans the window
// unless given a size; its lower-left corner sits at its position.
#include <cstdint>

#include "engine/scene/Scene.h"

namespace engine {

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color3B color, std::uint8_t opacity);
    static RefPtr<LayerColor> create(Color3B color, std::uint8_t opacity, float width, float height);

    bool supportsOpacity() const override { return true; }
    bool supportsColor() const override { return true; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

}  // namespace engine

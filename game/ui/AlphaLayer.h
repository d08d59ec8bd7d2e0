#pragma once
// The base of nearly every view: a layer placed by its top-left corner
// (anchor (0, 1), zero size unless a view sets one) whose opacity reaches
// every child that has one, nested AlphaLayers included, so one fade action
// fades the whole view.
#include <cstdint>

#include "engine/scene/Scene.h"

class AlphaLayer : public engine::Layer {
public:
    static engine::RefPtr<AlphaLayer> create();
    bool init() override;

    bool supportsOpacity() const override { return true; }
    std::uint8_t getOpacity() const override { return opacity_; }
    void setOpacity(std::uint8_t opacity) override;

protected:
    AlphaLayer() = default;
};

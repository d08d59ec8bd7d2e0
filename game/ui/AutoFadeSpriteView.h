#pragma once
// A sprite that fades in, stays, fades out and removes itself, telling its
// listener "onAutoFadeSpriteDisappeared" with its identifier at the end.
// A step shorter than 0.01 s is left out.
#include <string>

#include "engine/nodes/Sprite.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Texture;
}

class AutoFadeSpriteView : public engine::Sprite {
public:
    static engine::RefPtr<AutoFadeSpriteView> createWithTexture(engine::Texture* texture);
    static engine::RefPtr<AutoFadeSpriteView> createWithFilePath(const std::string& path);

    // Opacity 0..255; times in seconds.
    void initForDraw(PelkaCallBack* listener, int initialOpacity, float showTime, float fadeInTime, float fadeOutTime);
    void onDisappear();

    void setIdentifier(int identifier) { identifier_ = identifier; }
    int getIdentifier() const { return identifier_; }

protected:
    AutoFadeSpriteView() = default;

private:
    PelkaCallBack* listener_ = nullptr;
    int identifier_ = 0;
};

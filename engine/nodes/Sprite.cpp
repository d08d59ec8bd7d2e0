/*
 * Keeps a texture and a pixel region of it, and draws that region as one quad. The path form of
 * setTexture hands a loaded picture to the pointer form, which ends in setTextureRect; there the
 * content size is derived that draw later gives its quad. The factories start from create(), whose
 * init() centres the anchor.
 */
#include "engine/nodes/Sprite.h"

#include "engine/nodes/DrawQuad.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"

namespace engine {

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> s(new Sprite());
    return s->init() ? s : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& path) {
    RefPtr<Sprite> s = create();
    s->setTexture(path);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    RefPtr<Sprite> s = create();
    s->setTexture(texture);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& pixelRect) {
    RefPtr<Sprite> s = create();
    // Assigned directly, since setTexture would first select the whole picture.
    s->texture_ = texture;
    s->setTextureRect(pixelRect);
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(texture ? Rect(0, 0, float(texture->pixelWidth()), float(texture->pixelHeight())) : Rect());
}

void Sprite::setTexture(const std::string& path) {
    // When loading fails, the earlier texture, region and size stay.
    if (RefPtr<Texture> t = Graphics::textureCache().addImage(path)) setTexture(t);
}

void Sprite::setTextureRect(const Rect& pixelRect) {
    textureRect_ = pixelRect;
    // At a factor of 2, a 200 x 100 pixel region measures 100 x 50 points.
    float scale = Director::instance().contentScaleFactor();
    setContentSize({pixelRect.size.width / scale, pixelRect.size.height / scale});
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || opacity_ == 0) return;
    Size size = getContentSize();
    // A flip mirrors the quad; the renderer maps the picture onto it as given.
    Rect local(flipX_ ? size.width : 0, flipY_ ? size.height : 0, flipX_ ? -size.width : size.width,
               flipY_ ? -size.height : size.height);
    drawTextureQuad(renderer, *texture_, textureRect_, local, *this, nodeToWorld, displayColor(color_, opacity_));
}

}  // namespace engine

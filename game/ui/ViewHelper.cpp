/*
 * Converts design-grid numbers into points and applies them to engine nodes, and builds the
 * sprites, labels and buttons placed that way. The factor comes from ScreenLayout through
 * layoutScale() and is read anew in each call, so a node keeps the numbers it was given until it
 * is placed again. Sizing works from the node's content size at the moment of the call, so the
 * picture or size has to be set first. No state is kept between calls, and the caller has to hold
 * or attach what the factories return.
 */
#include "ui/ViewHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "ui/ScreenLayout.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

float ViewHelper::layoutScale() { return ScreenLayout::layoutScale(); }

void ViewHelper::setOrigin(Node* node, float x, float y) {
    node->setAnchorPoint({0, 1});
    node->setPosition(getScalePos(x, y));
}

void ViewHelper::setOriginWithOutAnchor(Node* node, float x, float y) { node->setPosition(getScalePos(x, y)); }

void ViewHelper::setCenterAsHalfAnchor(Node* node, float x, float y) {
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(getScalePos(x, y));
}

void ViewHelper::setCenterAsScale(Node* node, float x, float y) { setCenterAsHalfAnchor(node, x, y); }

// Uses the content size in points and ignores the node's scale. At s = 2 a 100 x 40 node centred
// on (160, 240) gets its top left corner at (320 - 50, 480 + 20) = (270, 500).
void ViewHelper::setCenter(Node* node, float x, float y) {
    engine::Size size = node->getContentSize();
    Vec2 p = getScalePos(x, y);
    node->setAnchorPoint({0, 1});
    node->setPosition(p.x - size.width / 2, p.y + size.height / 2);
}

// Only the height counts: a node that many design units tall then stands with its bottom edge at
// 0.
void ViewHelper::setSizeOriginFit(Node* node, engine::Size size) {
    node->setAnchorPoint({0, 1});
    node->setPosition(0, layoutScale() * size.height);
}

// Replaces the scale the node had, each axis on its own, so proportions may change. At s = 2 a
// picture 64 points wide stretched to 320 units gets 640 / 64 = 10.
void ViewHelper::setScale(Node* node, float w, float h) {
    engine::Size content = node->getContentSize();
    float s = layoutScale();
    // A node without extent (a missing picture) cannot be stretched.
    if (content.width > 0) node->setScaleX(s * w / content.width);
    if (content.height > 0) node->setScaleY(s * h / content.height);
}

void ViewHelper::setContentSize(Node* node, float w, float h) {
    float s = layoutScale();
    node->setContentSize({s * w, s * h});
}

void ViewHelper::setContentSizeAndScale(Node* node, float w, float h) {
    // Has to come first, as it divides by the content size the node has on entry; after
    // setContentSize each factor would be 1.
    setScale(node, w, h);
    setContentSize(node, w, h);
}

Vec2 ViewHelper::getScalePos(float x, float y) {
    float s = layoutScale();
    return {s * x, s * y};
}

Vec2 ViewHelper::getPosionAsScale(Vec2 point) { return getScalePos(point.x, point.y); }

RefPtr<engine::Sprite> ViewHelper::createCommonBgPaper() {
    RefPtr<engine::Sprite> paper = engine::Sprite::create("Images/util/simple_white_rect.png");
    if (!paper) return nullptr;
    paper->setColor(engine::Color3B::black());
    // Larger than the screen on every side, tall screens included.
    const float taller = std::max(1.0f, ScreenLayout::screenTopInDesignUnits() / 480.0f);
    // A screen top at 480 or lower gives 681.6 units around 240, from -100.8 to 580.8. A top at
    // 568 raises the centre to 284 and the height to about 806.6, so both margins grow in step.
    setScale(paper, std::max(384.0f, ScreenLayout::screenWidthInDesignUnits() + 64), 681.6f * taller);
    setCenterAsHalfAnchor(paper, 160, 240 * taller);
    return paper;
}

RefPtr<engine::Sprite> ViewHelper::createScreenShade(std::uint8_t opacity) {
    RefPtr<engine::Sprite> shade = engine::Sprite::create("Images/util/simple_white_poly.png");
    if (!shade) return nullptr;
    shade->setColor(engine::Color3B::black());
    shade->setOpacity(opacity);
    const float screen = std::max(568.0f, ScreenLayout::screenTopInDesignUnits());
    // With the minimum of 568 the shade is 1704 units tall and hangs from 1136 down to -568.
    setScale(shade, ScreenLayout::screenWidthInDesignUnits(), 3 * screen);
    setOrigin(shade, ScreenLayout::screenLeftInDesignUnits(), 2 * screen);
    return shade;
}

engine::Sprite* ViewHelper::extendPictureEdge(engine::Sprite* picture, bool below, float units) {
    engine::Texture* texture = picture ? picture->getTexture() : nullptr;
    // The band's height is divided by this scale further down, so zero must not get through.
    if (!texture || picture->getScaleY() <= 0) return nullptr;
    // A renderer lets the pixels go once it has uploaded the picture: read
    // them again then (a picture known by its size only has none to read).
    if (!texture->hasPixels() && !(texture->rendererHandle() && texture->restorePixels())) return nullptr;
    const engine::Image& image = texture->image();
    const engine::Rect region = picture->getTextureRect();
    // Image rows count downwards: a region starting at row 0 and 100 rows high gives row 99 for
    // the lower edge and row 0 for the upper.
    const int row = below ? int(region.origin.y + region.size.height) - 1 : int(region.origin.y);
    if (row < 0 || row >= image.height) return nullptr;
    long sum[4] = {0, 0, 0, 0};
    int count = 0;
    // Columns outside the image are skipped and not counted, so the mean covers just the pixels
    // read. A region wholly beside the image leaves count at 0, which is turned away before the
    // divisions.
    for (int x = std::max(0, int(region.origin.x)); x < int(region.origin.x + region.size.width) && x < image.width;
         ++x, ++count)
        for (int k = 0; k < 4; ++k)
            sum[k] += image.pixels[(size_t(row) * size_t(image.width) + size_t(x)) * 4 + size_t(k)];
    RefPtr<engine::Sprite> band = engine::Sprite::create("Images/util/simple_white_rect.png");
    if (!band || count == 0 || band->getContentSize().width <= 0 || band->getContentSize().height <= 0) return nullptr;
    band->setColor({std::uint8_t(sum[0] / count), std::uint8_t(sum[1] / count), std::uint8_t(sum[2] / count)});
    const auto alpha = std::uint8_t(sum[3] / count);
    band->setOpacity(alpha);
    // In the picture's own units.
    const engine::Size size = picture->getContentSize();
    const float overlap = alpha == 255 ? 1.0f : 0.0f;
    // The band inherits the picture's scale as its child, so that scale is divided out. At s = 2,
    // 88 units on a picture scaled by 2 are 88 of its own units, or 89 with the overlap.
    const float height = units * layoutScale() / picture->getScaleY() + overlap;
    band->setAnchorPoint({0, below ? 1.0f : 0.0f});
    // The lower band hangs by its top edge and the upper one stands on its bottom edge; the
    // overlap shifts either into the picture.
    band->setPosition(0, below ? overlap : size.height - overlap);
    band->setScaleX(size.width / band->getContentSize().width);
    band->setScaleY(height / band->getContentSize().height);
    // The picture's child list keeps the band alive after the local reference goes, so the
    // returned pointer is good only while the band stays attached.
    picture->addChild(band);
    return band.get();
}

std::string ViewHelper::getActualFontName(int index) {
    static const char* const kFonts[] = {"Helvetica",      "Helvetica-Bold",  "ArialRoundedMTBold", "STHeitiJ-Light",
                                         "STHeitiJ-Medium", "AppleColorEmoji", "HiraKakuProN-W3",    "HiraKakuProN-W6"};
    // The bound has to follow the length of kFonts.
    if (index < 0 || index > 7) {
        engine::log("font index %d is not one of 0 to 7; using font 1", index);
        index = 1;
    }
    return kFonts[index];
}

RefPtr<engine::LabelTTF> ViewHelper::createTextLabel(const std::string& text, int fontIndex, engine::Color3B colour,
                                                     float size) {
    // At s = 1.171875 (a window 375 points wide) size 13 gives 15.23, cut to 15.
    int fontSize = static_cast<int>(size * layoutScale());
    RefPtr<engine::LabelTTF> label = engine::LabelTTF::create(text, getActualFontName(fontIndex), float(fontSize));
    if (label) label->setColor(colour);
    return label;
}

RefPtr<engine::LabelBMFont> ViewHelper::createBMLabel(const std::string& text, const std::string& fontFile,
                                                      engine::Color3B colour, float factor) {
    RefPtr<engine::LabelBMFont> label = engine::LabelBMFont::create(text, fontFile);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setScaleX(label->getScaleX() * factor);
    label->setScaleY(label->getScaleY() * factor);
    return label;
}

RefPtr<engine::MenuItemSprite> ViewHelper::createImageButton(const std::string& path, ButtonCallback callback) {
    RefPtr<engine::Sprite> normal = engine::Sprite::create(path);
    RefPtr<engine::Sprite> pressed = engine::Sprite::create(path);
    pressed->setColor(kPressedTint);
    return engine::MenuItemSprite::create(normal, pressed, nullptr, std::move(callback));
}

RefPtr<engine::Menu> ViewHelper::createImageButtonAsSingle(const std::string& path, ButtonCallback callback) {
    RefPtr<engine::MenuItemSprite> item = createImageButton(path, std::move(callback));
    return engine::Menu::createFitted(item);
}

RefPtr<engine::Menu> ViewHelper::createImageButtonAsSingleWithTag(const std::string& path, ButtonCallback callback,
                                                                  int tag) {
    RefPtr<engine::Menu> menu = createImageButtonAsSingle(path, std::move(callback));
    // The tag goes on the item inside the menu, not on the menu itself.
    if (menu && !menu->getChildren().empty()) menu->getChildren().front()->setTag(tag);
    return menu;
}

void ViewHelper::changeButtonImage(engine::MenuItemSprite* item, const std::string& path) {
    if (!item) return;
    RefPtr<engine::Sprite> normal = engine::Sprite::create(path);
    RefPtr<engine::Sprite> pressed = engine::Sprite::create(path);
    pressed->setColor(kPressedTint);
    item->setNormalImage(normal);
    item->setSelectedImage(pressed);
}

void ViewHelper::changeSingleMenuButtonImage(engine::Menu* menu, const std::string& path) {
    if (!menu || menu->getChildren().empty()) return;
    // A first child of another kind casts to null, which changeButtonImage ignores.
    changeButtonImage(dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front().get()), path);
}

void ViewHelper::viewFade(Node* node, float t, bool fadeIn) {
    // The target is full opacity whatever the node had before: a shade created at 128 fades in to
    // 255, not back to 128.
    node->runAction(engine::FadeTo::create(t, fadeIn ? 255 : 0));
}

void ViewHelper::viewFadeWithDelay(Node* node, float delay, float t, bool fadeIn) {
    node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(t, fadeIn ? 255 : 0)}));
}

// The callback runs as the last step of the sequence, so whatever it captures has to live until
// the fade is over.
void ViewHelper::viewFadeWithCallBack(Node* node, float t, bool fadeIn, std::function<void()> callback) {
    node->runAction(
        engine::Sequence::create({engine::FadeTo::create(t, fadeIn ? 255 : 0), engine::CallFunc::create(std::move(callback))}));
}

void ViewHelper::viewMove(Node* node, float t, float x, float y) { node->runAction(engine::MoveTo::create(t, {x, y})); }

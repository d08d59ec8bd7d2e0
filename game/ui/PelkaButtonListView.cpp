/*
 * Builds a row of image buttons from a parameter record, keeps one of them active and reports
 * presses to a listener. Set-up copies the picture names and places the buttons in a menu, then
 * the redraw gives each button its normal or active picture. A press and setActiveButton both go
 * through that same redraw, but only the press sends an event. Buttons are found again by tag,
 * which is the index in the name lists plus one.
 */
#include "ui/PelkaButtonListView.h"

#include <algorithm>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/MenuItemSprite.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

engine::Vec2 PelkaButtonListView::parsePosition(const std::string& text) {
    size_t sep = text.find('_');
    if (sep == std::string::npos) {
        engine::log("button position |%s| is not x_y", text.c_str());
        return {0, 0};
    }
    // strtof stops at the first character it can't read, so "12_34" gives (12, 34) and "12_" gives
    // (12, 0).
    return {std::strtof(text.substr(0, sep).c_str(), nullptr), std::strtof(text.substr(sep + 1).c_str(), nullptr)};
}

RefPtr<PelkaButtonListView> PelkaButtonListView::createWithParamParent(const Value& param, PelkaCallBack* callBack) {
    RefPtr<PelkaButtonListView> view(new PelkaButtonListView());
    return view->initWithParamParent(param, callBack) ? view : nullptr;
}

bool PelkaButtonListView::initWithParamParent(const Value& param, PelkaCallBack* callBack) {
    if (!AlphaLayer::init()) return false;
    callBack_ = callBack ? callBack : param.get("parent").asObjectOf<PelkaCallBack>();
    callBackId_ = param.get("callBackId").asString();
    Value init = param.get("initButtonId");
    // An id that is absent or not an integer selects button 1.
    activeButtonId_ = init.isInt() ? init.asInt() : 1;

    Value names = param.get("imageNameList");
    Value activeNames = param.get("imageNameListActive");
    Value positions = param.get("posList");
    if (Value cut = param.get("cutBelow"); cut.isInt() || cut.isFloat()) cutBelow_ = cut.asFloat();
    for (size_t i = 0; i < names.size(); ++i) {
        imageNames_.push_back(names.at(i).asString());
        // A missing active picture falls back to the normal one.
        std::string active = activeNames.at(i).asString();
        activeImageNames_.push_back(active.empty() ? imageNames_.back() : active);
    }

    RefPtr<engine::Menu> menu = engine::Menu::create();
    menu->ignoreAnchorPointForPosition(false);
    menu->setAnchorPoint({0, 0});
    menu->setContentSize({0, 0});
    engine::Vec2 base = parsePosition(param.get("basePos").asString());
    ViewHelper::setOriginWithOutAnchor(menu, base.x, base.y);
    for (size_t i = 0; i < imageNames_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        auto item = ViewHelper::createImageButton(imageNames_[i], [this, tag](engine::Node*) { onButtonPressed(tag); });
        // A button that could not be made is left out, but the later ones keep their own tags,
        // since the tag comes from the index.
        if (!item) continue;
        item->setTag(tag);
        item->setAnchorPoint({0, 0});
        engine::Vec2 p = parsePosition(positions.at(i).asString());
        buttonY_.push_back(p.y);
        // A cut button keeps its top where it was: its lower edge is the cut.
        ViewHelper::setOriginWithOutAnchor(item, p.x, std::max(p.y, cutBelow_));
        menu->addChild(item);
    }
    menu_ = menu.get();
    addChild(menu);
    // Must follow the assignment of menu_: getButton looks the items up there and would find none
    // before it. This call shows the initial active picture and applies the cut.
    redrawButtons();
    return true;
}

engine::MenuItemSprite* PelkaButtonListView::getButton(int tag) const {
    return menu_ ? dynamic_cast<engine::MenuItemSprite*>(menu_->getChildByTag(tag)) : nullptr;
}

void PelkaButtonListView::redrawButtons() {
    for (size_t i = 0; i < imageNames_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        auto* item = getButton(tag);
        if (!item) continue;
        const std::string& path = tag == activeButtonId_ ? activeImageNames_[i] : imageNames_[i];
        if (i >= buttonY_.size() || buttonY_[i] >= cutBelow_) {
            ViewHelper::changeButtonImage(item, path);
            continue;
        }
        // Two separate sprites, because the pressed one is tinted and the normal one must keep its
        // colours.
        RefPtr<engine::Sprite> normal = buttonPicture(path, buttonY_[i]);
        RefPtr<engine::Sprite> pressed = buttonPicture(path, buttonY_[i]);
        if (!normal || !pressed) continue;
        pressed->setColor(ViewHelper::kPressedTint);
        item->setNormalImage(normal);
        item->setSelectedImage(pressed);
    }
}

RefPtr<engine::Sprite> PelkaButtonListView::buttonPicture(const std::string& path, float buttonY) const {
    RefPtr<engine::Sprite> picture = engine::Sprite::create(path);
    if (!picture) return nullptr;
    engine::Rect rect = picture->getTextureRect();
    // Texture rows per design unit. With a texture rectangle 100 high, a content height of 50 and
    // a layout scale of 2 this is 4, so a cut of 10 units drops 40 rows and leaves 60. The small
    // minimum avoids a division by zero.
    const float pixelsPerUnit = rect.size.height / std::max(1e-3f, picture->getContentSize().height) *
                                ViewHelper::layoutScale();
    // The rows are counted from the picture's top: the lowest ones go.
    rect.size.height = std::max(0.0f, rect.size.height - (cutBelow_ - buttonY) * pixelsPerUnit);
    picture->setTextureRect(rect);
    return picture;
}

void PelkaButtonListView::onButtonPressed(int tag) {
    if (tag == activeButtonId_) return;
    activeButtonId_ = tag;
    redrawButtons();
    // The listener may drop the last reference to this view while it handles the event. The new
    // active id and pictures are set before the call, so a listener that asks gets the new state.
    RefPtr<PelkaButtonListView> hold(this);
    if (callBack_) callBack_->eventFromView(callBackId_, Value(tag));
}

void PelkaButtonListView::setActiveButton(int tag) {
    if (tag == activeButtonId_) return;
    activeButtonId_ = tag;
    redrawButtons();
}

void PelkaButtonListView::changeTouchableState(bool touchable) {
    // Takes effect at once, while the fade runs on for kFadeTime, so a bar that is fading out
    // already ignores presses.
    if (menu_) menu_->setEnabled(touchable);
    ViewHelper::viewFade(this, kFadeTime, touchable);
}

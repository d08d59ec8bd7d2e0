/*
 * Holds the character card of the field: its picture, its experience and the stored record of
 * both. Creating the view only sets its frame and ids; reCreateChara has to follow, because it
 * loads the picture that fitBetween measures and the cap that execEatEvent compares with. Feeding
 * then raises the experience up to that cap, writes the card back to the settings and reports to
 * the field. The field pointer may be null, in which case the events are left out but the card is
 * still stored.
 */
#include "field/MainCharacterView.h"

#include <algorithm>
#include <cstdint>

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "field/GameScene.h"
#include "ui/LayoutInspector.h"
#include "ui/ScreenLayout.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

RefPtr<MainCharacterView> MainCharacterView::createWithParam(const Value& record) {
    RefPtr<MainCharacterView> view(new MainCharacterView());
    return view->initWithParam(record) ? view : nullptr;
}

bool MainCharacterView::initWithParam(const Value& record) {
    if (!AlphaLayer::init()) return false;
    parent_ = record.get("parent").asObjectOf<GameScene>();
    charaId_ = record.get("charaId").asInt(0);
    rareLv_ = record.get("rareLv").asInt(0);
    ViewHelper::setContentSize(this, 310, 310);
    ViewHelper::setOrigin(this, 5,
                          PelkaUtil::convert480HeightToScreenHeight(437) - PelkaUtil::convert480HeightToScreenHeight(20));
    return true;
}

void MainCharacterView::reCreateChara(const Value& record) {
    charaId_ = record.get("charaId").asInt(0);
    exp_ = std::max(0, record.get("exp").asInt(0));
    rareLv_ = record.get("rareLv").asInt(0);

    Value row = PelkaGlobalData::getCharaInfoFromIdAndRareLv(charaId_, rareLv_);
    charaType_ = 0;
    voiceCount_ = 0;
    // Columns 3 and 4 are read below, so a shorter row counts as missing. The type and voice count
    // then stay 0, and the picture is still built.
    if (row.isArray() && row.size() > 4) {
        charaType_ = PelkaGlobalData::convertCharaTypeStringToInt(row.at(3).asString());
        const std::string& voices = row.at(4).asString();
        // The list is joined with "+", so three entries give a count of 3. A plain "0" means no
        // voices and must be caught here, since splitting it would count one.
        if (!voices.empty() && voices != "0") voiceCount_ = int(PelkaUtil::splitString(voices, "+").size());
    } else {
        engine::log("MainCharacterView: no card %d of class %d in the masters", charaId_, rareLv_);
    }

    // The old picture goes first, so that the tag keeps naming a single child for fitBetween.
    removeChildByTag(kPictureTag);
    RefPtr<engine::Sprite> picture = engine::Sprite::create(PelkaGlobalData::createCharaImagePath(charaId_, rareLv_));
    imageSizeType_ = PelkaGlobalData::calcCardSizeType(picture->getContentSize());
    float d = 0;
    if (imageSizeType_ == kLandscape) {
        displaySize_ = {330, 253};
        d = 20;
    } else if (imageSizeType_ == kPortrait) {
        displaySize_ = {253, 330};
        d = 30 - 2 * PelkaUtil::convert480HeightToScreenHeight(15);
    } else {
        imageSizeType_ = kSquare;
        displaySize_ = {310, 310};
    }
    ViewHelper::setScale(picture, displaySize_.width, displaySize_.height);
    ViewHelper::setCenterAsHalfAnchor(picture, 155, 155 + d);
    addChild(picture, 0, kPictureTag);

    // The cap is set only here, from the player's level at this moment. A later level change
    // reaches the card with the next reCreateChara.
    int level = PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPlayerLv);
    expCap_ = ExternalShareManager::sharedManager()->getExpCap(level, rareLv_);
}

// This can shrink the card but never enlarge it: k is at most 1 and multiplies the present scale,
// so a later call with more room leaves the size as it is.
void MainCharacterView::fitBetween(float floor, float ceiling, const engine::Rect& keepClear) {
    Node* picture = getChildByTag(kPictureTag);
    if (!picture || ceiling <= floor) return;
    const engine::Rect box = LayoutInspector::screenBox(picture);
    if (box.size.width <= 0 || box.size.height <= 0) return;
    const float gridRight = ScreenLayout::gridLeftInPoints() + PelkaGlobalData::getWinSize().width;
    const float margin = ViewHelper::layoutScale();  // one unit
    // Either beside the button (right of it, up to the grid's right edge) or
    // above it, whichever leaves the card larger.
    auto fits = [&](float bottom, float left) {
        // The largest scale, up to 1, at which the box fits from the given corner. A box 300 high
        // between a bottom of 100 and a ceiling of 340 gives 240 / 300 = 0.8, unless the width
        // asks for less. Negative room is cut to 0 below.
        float k = std::min({1.0f, (ceiling - bottom) / box.size.height, (gridRight - margin - left) / box.size.width});
        return std::max(0.0f, k);
    };
    const bool overlapsButton = box.intersects(keepClear);
    float k = fits(floor, overlapsButton ? keepClear.origin.x + keepClear.size.width + margin : box.origin.x);
    // Here -1e9 stands for no left limit.
    float minLeft = overlapsButton ? keepClear.origin.x + keepClear.size.width + margin : -1e9f;
    float minBottom = floor;
    if (overlapsButton) {
        const float above = keepClear.origin.y + keepClear.size.height + margin;
        float kAbove = fits(above, box.origin.x);
        if (kAbove > k) {
            k = kAbove;
            minLeft = -1e9f;
            minBottom = above;
        }
    }
    // The box scaled about its middle, then moved into the free area.
    const float w = box.size.width * k, h = box.size.height * k;
    float x = box.origin.x + (box.size.width - w) / 2, y = box.origin.y + (box.size.height - h) / 2;
    // The ceiling and the right edge are applied last, so they win over the lower limits if
    // rounding makes the two disagree.
    x = std::min(std::max(x, minLeft), gridRight - margin - w);
    y = std::min(std::max(y, minBottom), ceiling - h);
    if (k >= 1 && x == box.origin.x && y == box.origin.y) return;
    setScale(getScaleX() * k);
    // Scaling has already moved the picture, by an amount that depends on the anchor, so it is
    // measured again and only the remaining distance is added.
    const engine::Rect scaled = LayoutInspector::screenBox(picture);
    setPosition(getPosition() + engine::Vec2(x - scaled.origin.x, y - scaled.origin.y));
}

void MainCharacterView::drawChara(bool fade) {
    setVisible(true);
    if (fade) {
        setOpacity(0);
        ViewHelper::viewFade(this, 0.2f, true);
    }
}

// An unknown product gives a gain of 0, yet the card is still stored and the gain still reported.
void MainCharacterView::execEatEvent(int productId) {
    // The field's handlers may drop this view, so the reference keeps it alive until the method
    // ends.
    RefPtr<MainCharacterView> hold(this);
    Value product = PelkaGlobalData::getProductInfoFromId(productId);
    int gain = product.isArray() ? TextNumber::toInt(product.at(6).asString()) : 0;
    if (!product.isArray()) engine::log("execEatEvent: no product %d", productId);
    gain = std::max(0, gain);
    // Gains above INT32_MAX / 2 (1073741823) become INT32_MAX, because doubling them would
    // overflow.
    if (PelkaGlobalData::sharedManager()->shareBoostStartTime != 0) gain = gain > INT32_MAX / 2 ? INT32_MAX : gain * 2;

    bool evolves = false;
    // Added in 64 bits, as two large ints could overflow. With 90 held, a gain of 20 and a cap of
    // 100, the sum 110 stores 100 and evolves; the surplus 10 is lost, though the event still
    // reports 20.
    std::int64_t sum = std::int64_t(exp_) + gain;
    if (sum >= expCap_) {
        exp_ = expCap_;
        evolves = true;
    } else {
        exp_ = int(sum);
    }
    if (parent_) parent_->eventFromView("onCharaExpGained", Value(gain));

    Value record = Value::dictionary();
    record.set("charaId", charaId_);
    record.set("exp", exp_);
    record.set("rareLv", rareLv_);
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaState, record, PelkaUtil::kValueKindRecord);

    // Sent after the card is stored, so a handler that reads the settings finds the experience at
    // its cap.
    if (evolves && parent_) parent_->eventFromView("onCharaEvolved", Value());
}

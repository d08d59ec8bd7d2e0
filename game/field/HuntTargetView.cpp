/*
 * Shows one pickable cluster of material pictures on the field and steps it through its life one
 * frame at a time. A record supplies the material, slot, amount and owning scene; the slot and the
 * card's shape then decide where the cluster stands. onFrame fades it in, bobs it while it waits
 * and, once onPicked accepts a pick, fades it out and reports to the scene. frameCount_ is shared
 * by the states, so each change of state sets it back to zero.
 */
#include "field/HuntTargetView.h"

#include <algorithm>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/TextNumber.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "field/GameScene.h"
#include "field/MainCharacterView.h"
#include "ui/LayoutInspector.h"
#include "ui/ViewHelper.h"

#include <cmath>

using engine::RefPtr;
using engine::Value;
using engine::Vec2;

namespace {

constexpr float kFadeSeconds = 0.2f;
constexpr float kClusterRadius = 10;

// A random offset of 0..9 design units in either direction.
float randomJitter() {
    engine::Clock& clock = engine::Clock::instance();
    // Two draws are made, first the size and then the sign, so the result runs from -9 to 9.
    float r = static_cast<float>(clock.lrand48() % 10);
    return (clock.lrand48() & 1) ? r : -r;
}

// (0, radius) turned counter-clockwise by `degrees`.
Vec2 clusterOffset(float degrees) {
    double a = degrees * M_PI / 180.0;
    return {static_cast<float>(-kClusterRadius * std::sin(a)), static_cast<float>(kClusterRadius * std::cos(a))};
}

}  // namespace

RefPtr<HuntTargetView> HuntTargetView::createWithParam(const Value& record) {
    RefPtr<HuntTargetView> view(new HuntTargetView());
    return view->initWithParam(record) ? view : nullptr;
}

bool HuntTargetView::initWithParam(const Value& record) {
    if (!engine::Layer::init()) return false;
    targetObjId_ = record.get("targetObjId").asInt(0);
    targetIndex_ = record.get("targetIndex").asInt(0);
    createdAmount_ = record.get("createdAmount").asInt(0);
    timeStamp_ = TextNumber::toUnsigned(record.get("timeStamp").asString());
    parent_ = record.get("parent").asObjectOf<GameScene>();
    // The amount sets both the number of sprites and their tags, so it is brought into range
    // before either is used; a record without one yields 1.
    if (createdAmount_ < 1 || createdAmount_ > kMaxAmount) {
        engine::log("HuntTargetView: amount %d kept within 1 to %d", createdAmount_, kMaxAmount);
        createdAmount_ = std::clamp(createdAmount_, 1, kMaxAmount);
    }

    ignoreAnchorPointForPosition(false);
    ViewHelper::setContentSize(this, kTargetSide, kTargetSide);
    setAnchorPoint({0.5f, 0});

    const std::string picture = PelkaGlobalData::getMaterialTypeImageName(targetObjId_);
    // Dividing by one more than the amount leaves a double gap after the last picture: 3 pictures
    // stand at 0, 90 and 180 degrees, and a single one at 0, which is 10 units up.
    const float step = 360.0f / static_cast<float>(createdAmount_ + 1);
    for (int i = 0; i < createdAmount_; ++i) {
        RefPtr<engine::Sprite> sprite = engine::Sprite::create(picture);
        ViewHelper::setScale(sprite, kTargetSide, kTargetSide);
        sprite->setAnchorPoint({0.5f, 0});
        Vec2 v = clusterOffset(static_cast<float>(i) * step);
        ViewHelper::setOriginWithOutAnchor(sprite, 25 + v.x, v.y);
        // Starts invisible, because the fade-in only begins with the first onFrame.
        sprite->setOpacity(0);
        addChild(sprite, 0, kFirstPictureTag + i);
    }
    huntState_ = kAppearing;
    frameCount_ = 0;
    reCalcPos();
    return true;
}

// Sets basePos_, from which the bob, the hit area and the leaving move all start. Each call draws
// new jitter, so calling it again shifts the target even if the layout is unchanged.
void HuntTargetView::reCalcPos() {
    basePos_ = {0, 0};
    int sizeType = parent_ ? parent_->getCurrentImageSizeType() : 3;
    const int i = targetIndex_;
    if (sizeType == 1) {
        // Slots 0 to 6 form a column on the left and 7 to 13 one on the right; slot 13 gives 125 +
        // 35 * 6 = 335 before jitter.
        basePos_ = i <= 6 ? Vec2(30, 200 + 22.0f * i) : Vec2(285, 125 + 35.0f * (i - 7));
    } else if (sizeType == 2) {
        basePos_ = i <= 6 ? Vec2(100 + 32.0f * i, 170) : Vec2(100 + 32.0f * (i - 7), 120);
    } else {
        // A square card fills the field's width: two rows over its face,
        // clear of the live button and the name plate.
        basePos_ = i <= 6 ? Vec2(64 + 32.0f * i, 275) : Vec2(64 + 32.0f * (i - 7), 232);
    }
    basePos_.x += randomJitter();
    basePos_.y += randomJitter();
    MainCharacterView* card = parent_ ? parent_->getCharaView() : nullptr;
    engine::Node* face = card ? card->getChildByTag(MainCharacterView::kPictureTag) : nullptr;
    if ((sizeType == 2 || sizeType == 3) && face) {
        // Over a square or wide card the rows keep their place on its face
        // (their share of its height on a 2:3 screen), so they stay off its
        // name plate on a tall screen and over a card fitted smaller.
        const float writtenBottom = sizeType == 3 ? 107 : 155.5f, writtenHeight = sizeType == 3 ? 310 : 253;
        const engine::Rect box = LayoutInspector::screenBox(face);
        const float s = ViewHelper::layoutScale();
        // The screen box is divided by the layout scale to get back to design units. For a square
        // card, row 275 without jitter lies (275 - 107) / 310, about 0.54, of the way up the face.
        basePos_.y = box.origin.y / s + (basePos_.y - writtenBottom) / writtenHeight * (box.size.height / s);
    } else {
        basePos_.y = PelkaUtil::convert480HeightToScreenHeight(basePos_.y);
    }
    ViewHelper::setOriginWithOutAnchor(this, basePos_.x, basePos_.y);
}

void HuntTargetView::fadePictures(bool fadeIn) {
    for (int i = 0; i < createdAmount_; ++i)
        if (engine::Node* sprite = getChildByTag(kFirstPictureTag + i)) ViewHelper::viewFade(sprite, kFadeSeconds, fadeIn);
}

// The bottom centre sits at basePos_, matching the anchor. The bob is left out, so the area stays
// still while the picture moves.
engine::Rect HuntTargetView::hitRect() const {
    return {basePos_.x - targetSize_.width / 2, basePos_.y, targetSize_.width, targetSize_.height};
}

void HuntTargetView::onFrame(std::uint32_t) {
    // Keeps the view alive until the end of this call, even if the scene drops its references
    // inside a callback.
    RefPtr<HuntTargetView> hold(this);
    switch (huntState_) {
        case kAppearing:
            if (frameCount_ == 0) fadePictures(true);
            if (++frameCount_ >= kAppearFrames) {
                huntState_ = kWaiting;
                frameCount_ = 0;
            }
            break;
        case kWaiting: {
            const int n = frameCount_;
            if (n <= 59) {
                // Sixty steps of 0.05 lift the target 3 units and the next sixty lower it again.
                bobOffset_.y = static_cast<float>(static_cast<double>(bobOffset_.y) + 0.05);
            } else if (n <= 119) {
                bobOffset_.y = static_cast<float>(static_cast<double>(bobOffset_.y) - 0.05);
            }
            ViewHelper::setOriginWithOutAnchor(this, basePos_.x + bobOffset_.x, basePos_.y + bobOffset_.y);
            if (++frameCount_ >= kBobCycleFrames) {
                frameCount_ = 0;
                // Clearing the offset also discards rounding error, so the target does not drift
                // over many cycles.
                bobOffset_ = {0, 0};
            }
            break;
        }
        // Lasts a single frame, so the fade and the 10 unit rise are started once.
        case kPicked: {
            fadePictures(false);
            Vec2 to = ViewHelper::getScalePos(basePos_.x, basePos_.y + 10);
            ViewHelper::viewMove(this, kFadeSeconds, to.x, to.y);
            huntState_ = kLeaving;
            frameCount_ = 0;
            break;
        }
        case kLeaving:
            // The zero count limits this report to the first leaving frame, one frame after the
            // fade began.
            if (frameCount_ == 0 && parent_) parent_->eventFromView("onHuntTargetPicked", Value(RefPtr<HuntTargetView>(this)));
            if (++frameCount_ >= kLeaveFrames) {
                // The state changes before the scene is told, so a later onFrame does nothing and
                // the disappearance is not reported twice.
                huntState_ = kGone;
                frameCount_ = 0;
                if (parent_) parent_->eventFromView("onHuntTargetDisappear", Value(RefPtr<HuntTargetView>(this)));
            }
            break;
        default: break;
    }
}

// Accepts a pick only while waiting and returns 1; a repeated touch, or one during the fade-in,
// gets 0. Only the state changes here, and the next onFrame starts the visible reaction.
int HuntTargetView::onPicked() {
    if (huntState_ != kWaiting) return 0;
    frameCount_ = 0;
    huntState_ = kPicked;
    return 1;
}

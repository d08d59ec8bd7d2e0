/*
 * Drives one card of the draw as a state machine: onFrame advances cardPhase_ and the glow, while
 * longer moves, turns and fades run as engine actions whose callbacks set the next state. cardPos_
 * is the card's place in design units; the shuffle phases change it and copy it to the node,
 * whereas the pick and centring moves store the target first and let an action carry the node
 * there. Phases without a case in stepPhase leave the card to its actions. The scene lights the
 * card, picks or dismisses it, centres the picked ones and finally fixes the choice, and gets its
 * answers through report.
 */
#include "evolution/EvolveEventCardView.h"

#include <algorithm>

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/TextNumber.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "evolution/EvolveScene.h"
#include "ui/ViewHelper.h"

using engine::Node;
using engine::RefPtr;
using engine::Value;
using engine::Vec2;

namespace {

constexpr float kHalfWidth = EvolveEventCardView::kCardWidth / 2;
constexpr float kHalfHeight = EvolveEventCardView::kCardHeight / 2;
constexpr int kGlowMaxAlpha = 160;
constexpr int kGlowMinAlpha = 30;
constexpr float kFadeTime = 0.2f;
constexpr float kTurnTime = 0.2f;

int cellInt(const Value& row, size_t column) { return TextNumber::toInt(row.at(column).asString()); }

// Level 1 is bluish, level 2 reddish, and any other value, level 3 included, yellowish.
engine::Color3B gachaTint(int gachaLv) {
    switch (gachaLv) {
        case 1: return {160, 160, 255};
        case 2: return {255, 160, 160};
        default: return {255, 255, 180};
    }
}

void playPaperSound() { PelkaSoundManager::sharedManager()->playSound(EvolveEventCardView::kPaperSound); }

}  // namespace

RefPtr<EvolveEventCardView> EvolveEventCardView::createWithParam(const Value& record) {
    RefPtr<EvolveEventCardView> view(new EvolveEventCardView());
    return view->initWithParam(record) ? view : nullptr;
}

bool EvolveEventCardView::initWithParam(const Value& record) {
    if (!AlphaLayer::init()) return false;
    // The index scales the delays and offsets below, so it is forced into range: 0 becomes 1 and
    // 12 becomes 8. At 8 the last delay of the deal is still 3.4 - 2.4 = 1 second.
    indexNumber_ = std::clamp(record.get("indexNumber").asInt(1), 1, kCardCount);
    // A plain pointer that does not keep the scene alive. Without a scene the card is still built;
    // report and onPickedMoveFinish test for null.
    parent_ = record.get("parent").asObjectOf<EvolveScene>();
    if (!parent_) engine::log("EvolveEventCardView %d: no evolution scene as parent", indexNumber_);

    baseY_ = PelkaUtil::convert480HeightToScreenHeight(330);
    cardPos_ = Vec2(160, 1000 + 3 * indexNumber_);
    ViewHelper::setContentSize(this, kCardWidth, kCardHeight);

    // Both use the same picture: the frame fades in once and stays steady, the glow pulses over
    // it. They stay hidden until onExecGacha.
    engine::Sprite* frame = addCardPicture(kFramePicture, kFrameTag);
    engine::Sprite* glow = addCardPicture(kFramePicture, kGlowTag);
    frame->setVisible(false);
    glow->setVisible(false);
    addCardPicture(kBackPicture, kBackTag);

    RefPtr<engine::Menu> select =
        ViewHelper::createImageButtonAsSingle(kSelectButtonPicture, [this](engine::Node*) { onCardSelected(); });
    ViewHelper::setScale(select, 100, 50);
    select->setVisible(false);
    addChild(select, 0, kSelectButtonTag);

    RefPtr<engine::Sprite> mark = engine::Sprite::create(kNewCardMarkPicture);
    ViewHelper::setScale(mark, 40, 18);
    mark->setVisible(false);
    // Above the card face, which is added later when the card turns.
    addChild(mark, 1, kNewCardMarkTag);

    applyPosition();
    return true;
}

// The returned bare pointer stays usable because the card holds the picture as its child.
engine::Sprite* EvolveEventCardView::addCardPicture(const char* path, int tag) {
    RefPtr<engine::Sprite> picture = engine::Sprite::create(path);
    ViewHelper::setScale(picture, kCardWidth, kCardHeight);
    ViewHelper::setCenterAsHalfAnchor(picture, kHalfWidth, kHalfHeight);
    addChild(picture, 0, tag);
    return picture.get();
}

engine::Menu* EvolveEventCardView::getSelectButton() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kSelectButtonTag));
}

void EvolveEventCardView::applyPosition() { ViewHelper::setCenterAsHalfAnchor(this, cardPos_.x, cardPos_.y); }

void EvolveEventCardView::report(const std::string& name, const Value& object) {
    if (parent_) parent_->eventFromView(name, object);
}

void EvolveEventCardView::onFrame() {
    stepPhase();
    stepGlow();
}

void EvolveEventCardView::stepPhase() {
    const int k = indexNumber_;
    switch (cardPhase_) {
        case kDeal: {
            Vec2 dealt = ViewHelper::getScalePos(cardPos_.x, baseY_ + 3 * k);
            // Higher cards start later but finish sooner: the whole sequence takes 3.9 - 0.2k
            // seconds, so card 1 ends after 3.7 and card 8 after 2.3. Card 8 therefore leaves the
            // deck first, and the others follow 0.2 seconds apart.
            runAction(engine::Sequence::create({
                engine::DelayTime::create(0.2 + 0.1 * k),
                engine::MoveTo::create(0.3, dealt),
                engine::DelayTime::create(3.4 - 0.3 * k),
                engine::CallFunc::create([this] { onInitMoveFinish(); }),
            }));
            phaseFrames_ = 0;
            // Leaving kDeal at once keeps the next frame from starting a second sequence.
            cardPhase_ = kWaitForDeal;
            break;
        }
        case kWaitForDeal:
            if (isDealt_) {
                phaseFrames_ = 0;
                playPaperSound();
                cardPhase_ = kSpread;
                break;
            }
            // The counter passes this value once, so the sound plays once per card: at frame 24
            // for card 1, at frame 52 for card 8.
            if (++phaseFrames_ == 4 * k + 20) playPaperSound();
            break;
        case kSpread:
            // From x = 160 this takes 24 frames to reach 400; y is then set to the lower line of
            // the slide back.
            cardPos_.x += 10;
            cardPos_.y -= 2;
            if (cardPos_.x >= 400) {
                cardPos_.y = baseY_ - 20;
                phaseFrames_ = 0;
                setZOrder(1);
                cardPhase_ = kSlideBack;
            }
            applyPosition();
            break;
        case kSlideBack:
            // From 400 the card passes -30 at x = -40, after 44 frames.
            cardPos_.x -= 10;
            if (cardPos_.x < -30) {
                phaseFrames_ = 0;
                setZOrder(2);
                cardPhase_ = kRise;
            }
            applyPosition();
            break;
        case kRise:
            // The only phase in which onPicked accepts the card. It lasts 19 frames, from x = -40
            // to 150, and lifts y from baseY_ - 20 to baseY_ - 1.
            cardPos_.x += 10;
            cardPos_.y += 1;
            if (cardPos_.x > 140) {
                phaseFrames_ = 0;
                cardPhase_ = kFall;
            }
            applyPosition();
            break;
        case kFall:
            // Runs 26 frames, to x = 410, and joins the slide back again. From then on a full
            // round is 45 + 19 + 26 = 90 frames.
            cardPos_.x += 10;
            cardPos_.y -= 1;
            if (cardPos_.x > 400) {
                cardPos_.y = baseY_ - 20;
                phaseFrames_ = 0;
                cardPhase_ = kSlideBack;
            }
            applyPosition();
            break;
        case kTurn: {
            // The back turns about the card's upright axis until edge-on (a
            // landscape face: to the face's tilted start), then the face
            // turns up from there (onHideFlipe).
            Node* back = getChildByTag(kBackTag);
            const bool portrait = drawnSizeType_ == 1;
            back->runAction(engine::Sequence::create({
                engine::TurnTo::create(kTurnTime, portrait ? 0 : -45, portrait ? -90 : 45),
                engine::CallFunc::create([this] { onHideFlipe(); }),
            }));
            // Set while the turn is still running, so the count in kShown begins with the turn and
            // not at its end.
            cardPhase_ = kShown;
            break;
        }
        case kShown:
            // Only the third pick reports. phaseFrames_ is still 0 from the entry into kRise, so
            // the event goes out on the 41st frame, and kDone keeps it from repeating.
            if (pickNumber_ != 3) break;
            if (++phaseFrames_ > 40) {
                cardPhase_ = kDone;
                report("onAllCardAnimFinish", Value());
            }
            break;
        default:
            break;
    }
}

// A 90-frame cycle; glowFrame_ 0 means off. In the first cycle alpha climbs from 0 by 10 a frame
// from frame 20 and reaches 160 at frame 35, then sinks from frame 60 to 30 at frame 72. Later
// cycles swing between 30 and 160.
void EvolveEventCardView::stepGlow() {
    if (glowFrame_ == 0) return;
    int f = glowFrame_;
    glowFrame_ = f + 1;
    if (f >= 20 && f <= 38) {
        glowAlpha_ = std::min(kGlowMaxAlpha, glowAlpha_ + 10);
    } else if (f >= 60 && f <= 78) {
        glowAlpha_ = std::max(kGlowMinAlpha, glowAlpha_ - 10);
    } else if (f + 1 > 90) {
        glowFrame_ = 1;
    }
    getChildByTag(kGlowTag)->setOpacity(static_cast<std::uint8_t>(glowAlpha_));
}

void EvolveEventCardView::stopGlow() { glowFrame_ = 0; }

void EvolveEventCardView::onInitMoveFinish() {
    // The action moved only the node; without this the spread would start from the height above
    // the screen.
    cardPos_.y = baseY_ + 3 * indexNumber_;
    isDealt_ = true;
    // Card 8 ends its sequence first, so the scene hears this while lower cards are still waiting.
    if (indexNumber_ == kCardCount) report("onCardInitMoveFinish", Value());
}

void EvolveEventCardView::onExecGacha(int gachaLv) {
    Node* frame = getChildByTag(kFrameTag);
    Node* glow = getChildByTag(kGlowTag);
    for (Node* picture : {frame, glow}) {
        picture->setVisible(true);
        picture->setOpacity(0);
        picture->setColor(gachaTint(gachaLv));
    }
    ViewHelper::viewFade(frame, kFadeTime, true);
    // Staggers the pulse: card 1 starts at frame 3 and card 8 at 17, so the higher cards brighten
    // first and the light runs through the deck.
    glowFrame_ = 2 * indexNumber_ + 1;
}

bool EvolveEventCardView::onPicked(int n) {
    if (cardPhase_ != kRise) return false;
    cardPhase_ = kMovingToPick;
    pickNumber_ = n;
    // Small corrections to an even spacing of 110: the three places come out at x = 51, 158 and
    // 266.
    pickOffset_ = n == 1 ? 3 : (n == 3 ? -2 : 0);
    if (glowFrame_ != 0) {
        // The glow must stop before the fade, since stepGlow writes the opacity on every frame and
        // would override it.
        stopGlow();
        ViewHelper::viewFade(getChildByTag(kGlowTag), kFadeTime, false);
        ViewHelper::viewFade(getChildByTag(kFrameTag), kFadeTime, false);
    }
    cardPos_ = Vec2(48 + 110 * (n - 1) + pickOffset_, PelkaUtil::convert480HeightToScreenHeight(200));
    runAction(engine::Sequence::create({
        engine::MoveTo::create(0.2 + 0.1 * n, ViewHelper::getScalePos(cardPos_.x, cardPos_.y)),
        engine::CallFunc::create([this] { onPickedMoveFinish(); }),
    }));
    return true;
}

// Asks for the card only on arrival. If no usable row comes back, the ids stay 0 but the card
// still turns, so the third pick can still report the end of the animation.
void EvolveEventCardView::onPickedMoveFinish() {
    Value row = parent_ ? parent_->getSomeCardFromCurrentState() : Value();
    if (row.size() > PelkaGlobalData::kCharaRareLvColumn) {
        drawnCharaId_ = cellInt(row, 0);
        drawnRareLv_ = cellInt(row, PelkaGlobalData::kCharaRareLvColumn);
    } else {
        engine::log("EvolveEventCardView %d: no card was drawn", indexNumber_);
    }

    RefPtr<engine::Sprite> face =
        engine::Sprite::create(PelkaGlobalData::createCharaImagePath(drawnCharaId_, drawnRareLv_));
    drawnSizeType_ = PelkaGlobalData::calcCardSizeType(face.get());
    // An upright face is about 89 by 117 inside the 122 by 141 card; a lying one swaps the two
    // sides.
    if (drawnSizeType_ == 1) {
        ViewHelper::setScale(face, kCardWidth * 0.73f, kCardHeight * 0.829f);
    } else {
        ViewHelper::setScale(face, kCardHeight * 0.829f, kCardWidth * 0.73f);
    }
    // Turned away until it turns up: edge-on for a portrait face, tilted otherwise.
    if (drawnSizeType_ == 1) {
        face->setRotationY(90);
    } else {
        face->setRotationX(-45);
        face->setRotationY(45);
    }
    ViewHelper::setCenterAsHalfAnchor(face, kHalfWidth, kHalfHeight);
    face->setVisible(false);
    addChild(face, 0, kFaceTag);

    // Comes after the face and its size type are set, because the next onFrame chooses the turn
    // angles from them.
    cardPhase_ = kTurn;
    playPaperSound();
}

void EvolveEventCardView::onHideFlipe() {
    getChildByTag(kBackTag)->setVisible(false);
    Node* face = getChildByTag(kFaceTag);
    if (!face) return;
    face->setVisible(true);
    face->runAction(engine::TurnTo::create(kTurnTime, 0, 0));
}

void EvolveEventCardView::onDisappear() {
    if (pickNumber_ != 0) return;
    // Stops the shuffle and also makes onPicked refuse the card, since it is no longer rising.
    cardPhase_ = kGone;
    stopGlow();
    ViewHelper::viewFade(this, kFadeTime, false);
}

void EvolveEventCardView::onMoveToCenter() {
    if (pickNumber_ == 0) return;
    // x stays at the picked place; only the height changes. Pick 1 arrives after 0.3 seconds, pick
    // 3 after 0.5.
    cardPos_.y = PelkaUtil::convert480HeightToScreenHeight(300);
    runAction(engine::Sequence::create({
        engine::MoveTo::create(0.2 + 0.1 * pickNumber_, ViewHelper::getScalePos(cardPos_.x, cardPos_.y)),
        engine::CallFunc::create([this] { onDrawCardInfo(); }),
    }));
}

void EvolveEventCardView::onDrawCardInfo() {
    // Nothing was drawn (an empty card table): there is no card to offer.
    if (!hasDrawnCard()) return;
    if (!PelkaGlobalData::isCharacterInHistory(drawnCharaId_, drawnRareLv_)) {
        Node* mark = getChildByTag(kNewCardMarkTag);
        // Between the face's rarity badge (top left) and its number (top
        // right), so it covers neither.
        ViewHelper::setOrigin(mark, 37, kCardHeight - (drawnSizeType_ == 1 ? 5 : 15));
        mark->setVisible(true);
        mark->setOpacity(0);
        ViewHelper::viewFade(mark, kFadeTime, true);
    }
    Node* select = getChildByTag(kSelectButtonTag);
    ViewHelper::setCenterAsHalfAnchor(select, kCardWidth * 0.5f + 53, 0);
    select->setVisible(true);
    select->setOpacity(0);
    ViewHelper::viewFade(select, kFadeTime, true);
}

// Looks the pair up in the card table, so it also tells whether the draw gave a real card.
bool EvolveEventCardView::hasDrawnCard() const {
    return !PelkaGlobalData::getCharaInfoFromIdAndRareLv(drawnCharaId_, drawnRareLv_).isNull();
}

void EvolveEventCardView::onCardSelected() {
    if (!hasDrawnCard()) return;
    PelkaSoundManager::playCommandButtonSound();
    // Nothing changes on the card yet; the choice becomes final only when the scene calls
    // onCardFixed.
    report("onCardSelected", Value::array({Value(drawnCharaId_), Value(drawnRareLv_), Value(pickNumber_)}));
}

void EvolveEventCardView::onCardFixed(int chosenPick) {
    if (pickNumber_ == 0) return;
    engine::Menu* select = getSelectButton();
    // Disabled first, so the button takes no press during its fade.
    select->setEnabled(false);
    ViewHelper::viewFade(select, kFadeTime, false);
    ViewHelper::viewFade(getChildByTag(kNewCardMarkTag), kFadeTime, false);
    // With pick 2 chosen, the faces of picks 1 and 3 fade and face 2 stays.
    if (pickNumber_ != chosenPick) {
        if (Node* face = getChildByTag(kFaceTag)) ViewHelper::viewFade(face, kFadeTime, false);
    }
}

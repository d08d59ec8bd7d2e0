#pragma once
// One of the eight face-down cards of the card draw. It is dealt from above
// the screen, shuffles round the deck (spread right, slide back left, rise,
// fall) until the evolution scene picks it while it rises; a picked card
// moves to its place in the row of three, asks the scene for the card it
// shows, and turns over. The card has no timer of its own: the scene calls
// onFrame() once per frame, and single movements run as engine actions.
//
// Created with the record {"indexNumber": 1..8 (k, its place in the deck),
// "parent": the evolution scene}. Reports to the scene: "onCardInitMoveFinish"
// (card 8, dealt), "onAllCardAnimFinish" (the third picked card, 40 frames
// after it turned) and "onCardSelected" [id, rarity class, pick number].
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"

class EvolveScene;
namespace engine {
class Menu;
class Sprite;
}

class EvolveEventCardView : public AlphaLayer {
public:
    static constexpr float kCardWidth = 122;
    static constexpr float kCardHeight = 141;
    static constexpr int kCardCount = 8;

    // Children by tag.
    static constexpr int kFrameTag = 10024;
    static constexpr int kGlowTag = 10025;
    static constexpr int kBackTag = 10026;
    static constexpr int kFaceTag = 10027;
    static constexpr int kSelectButtonTag = 10028;
    static constexpr int kNewCardMarkTag = 10029;

    static constexpr const char* kFramePicture = "Images/evolve/card_frame.png";
    static constexpr const char* kBackPicture = "Images/util/hatena_icon_300.png";
    static constexpr const char* kSelectButtonPicture = "Images/util/button_tape/tape_button_select.png";
    static constexpr const char* kNewCardMarkPicture = "Images/evolve/evolve_not_registered_icon.png";
    static constexpr const char* kPaperSound = "Sounds/se_paper.mp3";

    enum Phase {
        kDeal = 0,
        kWaitForDeal = 1,
        kSpread = 2,
        kSlideBack = 3,
        kRise = 4,
        kFall = 5,
        kMovingToPick = 6,
        kGone = 7,
        kTurn = 8,
        kShown = 9,
        kDone = 10,
    };

    static engine::RefPtr<EvolveEventCardView> createWithParam(const engine::Value& record);

    // One frame step of the card, then its gacha glow.
    void onFrame();
    // Lights the card in the colour of the gacha level 1..3.
    void onExecGacha(int gachaLv);
    // Takes pick number n when the card is rising; answers whether it did.
    bool onPicked(int n);
    // An unpicked card fades out.
    void onDisappear();
    // A picked card moves to the choosing row and shows its select button.
    void onMoveToCenter();
    // The choice is final: buttons and marks go, unchosen faces fade out.
    void onCardFixed(int chosenPick);

    int getIndexNumber() const { return indexNumber_; }
    int getCardPhase() const { return cardPhase_; }
    int getPhaseFrames() const { return phaseFrames_; }
    bool isDealt() const { return isDealt_; }
    float getBaseY() const { return baseY_; }
    engine::Vec2 getCardPos() const { return cardPos_; }
    int getPickNumber() const { return pickNumber_; }
    int getGlowFrame() const { return glowFrame_; }
    int getGlowAlpha() const { return glowAlpha_; }
    int getDrawnCharaId() const { return drawnCharaId_; }
    // The drawn card is a row of the card table.
    bool hasDrawnCard() const;
    int getDrawnRareLv() const { return drawnRareLv_; }
    int getDrawnSizeType() const { return drawnSizeType_; }
    engine::Menu* getSelectButton() const;

protected:
    EvolveEventCardView() = default;
    bool initWithParam(const engine::Value& record);

private:
    engine::Sprite* addCardPicture(const char* path, int tag);
    void applyPosition();
    void stepPhase();
    void stepGlow();
    void stopGlow();
    void report(const std::string& name, const engine::Value& object);
    void onInitMoveFinish();
    void onPickedMoveFinish();
    void onHideFlipe();
    void onDrawCardInfo();
    void onCardSelected();

    EvolveScene* parent_ = nullptr;
    int indexNumber_ = 1;
    int cardPhase_ = kDeal;
    int phaseFrames_ = 0;
    bool isDealt_ = false;
    float baseY_ = 330;
    engine::Vec2 cardPos_;
    int pickNumber_ = 0;
    int pickOffset_ = 0;
    int glowFrame_ = 0;
    int glowAlpha_ = 0;
    int drawnCharaId_ = 0;
    int drawnRareLv_ = 0;
    int drawnSizeType_ = 0;
    // The face's scale when it lies flat; the turn animates towards it.
};

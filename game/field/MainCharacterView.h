#pragma once
// The character card on the field. Created with the stored card record
// ("charaId", "exp", "rareLv") plus "parent" (the field). It holds the
// card's experience and its cap, eats products and tells the field
// "onCharaExpGained" (integer gain) and, at the cap, "onCharaEvolved".
//
// Content 310 x 310 design units, top left at (5, Y437 - Y20); the card
// picture (tag kPictureTag) is stretched by its shape: 253 x 330 portrait,
// 330 x 253 landscape, 310 x 310 square.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"

class GameScene;

class MainCharacterView : public AlphaLayer {
public:
    static constexpr int kPictureTag = 10025;
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;
    static constexpr int kSquare = 3;

    static engine::RefPtr<MainCharacterView> createWithParam(const engine::Value& record);

    // Rebuilds the card from "charaId", "exp" and "rareLv" of the record.
    void reCreateChara(const engine::Value& record);
    // Shows the card, fading it in over 0.2 s when asked.
    void drawChara(bool fade);
    // Shrinks the card (the whole view, about its picture's middle) and moves
    // it as little as needed so that its picture lies between `floor` and
    // `ceiling` and clear of `keepClear` (window points): the tab bar below,
    // the currency displays above, the live button at its lower left. A card
    // that already fits keeps its written size and place.
    void fitBetween(float floor, float ceiling, const engine::Rect& keepClear);
    // Adds the product's experience (doubled during the share boost), stores
    // the card, and reports the gain and, at the cap, the evolution.
    void execEatEvent(int productId);
    void onFrameCallBack(std::uint32_t /*now*/) {}

    int getCharaId() const { return charaId_; }
    int getRareLv() const { return rareLv_; }
    int getExp() const { return exp_; }
    int getExpCap() const { return expCap_; }
    int getCharaType() const { return charaType_; }
    int getVoiceCount() const { return voiceCount_; }
    int getImageSizeType() const { return imageSizeType_; }
    engine::Size getDisplaySize() const { return displaySize_; }

protected:
    MainCharacterView() = default;
    bool initWithParam(const engine::Value& record);

private:
    GameScene* parent_ = nullptr;  // the field; never owned
    int charaId_ = 0;
    int rareLv_ = 0;
    int exp_ = 0;
    int expCap_ = 0;
    int charaType_ = 0;
    int voiceCount_ = 0;
    int imageSizeType_ = kSquare;
    engine::Size displaySize_{310, 310};
};

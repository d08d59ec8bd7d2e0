#pragma once
// The field (scene 0): the character card, the plates and hunt targets that
// appear on wall-clock timers, the material icons, the hearts and dia, the
// feed button with its product table, the share boost icon, and the
// hand-over to the evolution scene when the card reaches its cap.
//
// The timers keep running while the field is not shown: each frame compares
// the wall clock with the last creation time of each category (four
// materials, plates), kept in PelkaGlobalData and in the settings store.
// The field claims every touch nothing above it claimed: a touch or swipe
// over a hunt target picks it; a touch also plays one of the card's voices.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/input/TouchDelegate.h"
#include "ui/BaseScene.h"

namespace engine {
struct Touch;
}

class MainCharacterView;

class GameScene : public BaseScene, public engine::TouchDelegate {
public:
    static constexpr int kSceneNumber = 0;
    static constexpr int kEvolutionSceneNumber = 7;
    static constexpr int kHuntSlotCount = 14;
    static constexpr int kPlateSlotCount = 8;
    static constexpr int kVoiceSlotCount = 10;
    static constexpr std::uint32_t kCreationInterval = 10;  // seconds; halved during the share boost
    static constexpr int kMaxTargetsPerTypeAndFrame = 2;
    static constexpr int kReviewBonus = 10000;
    static constexpr int kReviewTutorial = 25;
    // SAVED_KEY_REVIEW_FLAG: 0 not answered yes, 1 agreed (sent to the page), 2 bonus paid.
    static constexpr int kReviewAgreed = 1;
    static constexpr int kReviewBonusPaid = 2;
    static constexpr int kRecipeCount = 38;
    static constexpr float kShareBoostIconRestY = 210;

    // z-orders of the named children.
    static constexpr int kBackgroundZ = 1;
    static constexpr int kCharaZ = 2;
    static constexpr int kHuntBaseZ = 3;
    static constexpr int kFeedBaseZ = 4;
    static constexpr int kWidgetZ = 5;
    static constexpr int kSecondViewZ = 55;
    static constexpr int kEffectBaseZ = 56;
    static constexpr int kPrizeBaseZ = 57;

    static engine::RefPtr<GameScene> createWithRoot(BaseScene* rootScene);
    bool initWithParent(BaseScene* rootScene) override;

    // --- frame loop and timers
    void mainLoop(float dt);
    void createNewPlate(int index, std::uint32_t timeStamp, bool save);
    // Stores how many plates are free.
    void reSavePlateNumber();
    // type 0: a random unlocked type; amount 0: the type's level.
    void createNewHuntTarget(int index, int type, int amount, std::uint32_t timeStamp, bool save);
    // A random type among those whose level is above 0; 0 when none is.
    int calcHuntTargetIdFromCurrentState();
    // Takes the first entry equal to `entry` out of the list under `key`.
    static void removeFromActiveList(const std::string& key, const std::string& entry);

    // --- plates for dia, feed button, evolution
    // Fills every free plate slot and charges one dia when at least one
    // plate was created; returns the plates created.
    int onExecRecoverCD();
    void onFeedButton();
    void drawEvolveEvent();
    void onGotoEvolveScene();

    // --- hunting
    void onSomeMaterialPicked(int type, int amount);
    void execHitCheck(const engine::Touch& touch);

    // --- feeding
    void execPutProduct(const engine::Value& row);
    static int convertKcalToMoney(int exp) { return exp / 10; }
    void updateCharaExpInfo();
    // 0 when the card has no voices, 1 otherwise (played or cooling down).
    int playCharaVoice();

    // --- share boost and review bonus
    void calcShareBoost();
    // Pays the review bonus once a yes answer was seen come back (flag and
    // hearts in one transaction), then message 26.
    void pollingReviewFlag();
    // The review prompt (tutorial 25, so once in the life of the save) from
    // player level 5 on until it was answered yes; raised when the field is
    // built, except right after an evolution.
    void drawReviewDialog();

    // --- scene
    void eventFromView(const std::string& name, const engine::Value& object) override;
    void onBackFromInActive() override;
    void onFullScreenEvent(bool hide) override;
    void drawWebAds() override {}
    // The card picture's shape: 1 portrait, 2 landscape, 3 square.
    int getCurrentImageSizeType() const;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

    // --- state, for the views and tests
    int huntSlot(int index) const { return index >= 0 && index < kHuntSlotCount ? huntSlots_[size_t(index)] : 0; }
    int plateSlot(int index) const { return index >= 0 && index < kPlateSlotCount ? plateSlots_[size_t(index)] : 0; }
    bool isSelectingProduct() const { return isSelectingProduct_; }
    bool isCharaEvolved() const { return isCharaEvolved_; }
    bool isReviewBonusPending() const { return isReviewBonusPending_; }
    int getShareBoostIconShown() const { return isShareBoostIconShown_; }
    engine::Vec2 getShareBoostIconPos() const { return shareBoostIconPos_; }
    int getVoiceCooldown() const { return voiceCooldown_; }
    engine::Vec2 getMaterialIconPos(int type) const { return materialIconPos_[size_t(type - 1)]; }
    MainCharacterView* getCharaView() const;

protected:
    GameScene() = default;

private:
    engine::RefPtr<engine::Node> createFieldLayer(bool coloured);
    void buildWidgets();
    void fitCharaBetweenWidgets(MainCharacterView& charaView);
    void restoreHuntTargets();
    void restorePlates();
    void afterEvolution();
    void runTimers(std::uint32_t now);
    void toRoot(const std::string& name, const engine::Value& object);
    void onCharaExpGained(int gain);
    void onRecoverPlate();
    void onHuntTargetPicked(const engine::Value& object);
    void onHuntTargetDisappear(const engine::Value& object);
    void placeShareBoostIcon();

    std::array<int, kHuntSlotCount> huntSlots_{};
    int huntSlotCount_ = kHuntSlotCount;
    std::array<int, kPlateSlotCount> plateSlots_{};
    int plateSlotCount_ = kPlateSlotCount;
    bool isSelectingProduct_ = false;
    bool isCharaEvolved_ = false;
    bool isReviewBonusPending_ = false;
    int isShareBoostIconShown_ = 0;
    engine::Vec2 shareBoostIconPos_{0, kShareBoostIconRestY};
    std::array<unsigned, kVoiceSlotCount> voiceSoundIds_{};
    int voiceCooldown_ = 10;
    int voiceCooldownLimit_ = 10;
    std::array<engine::Vec2, 4> materialIconPos_{};
    bool evolveStarted_ = false;
    bool touchRegistered_ = false;
};

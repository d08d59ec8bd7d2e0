#pragma once
// The evolution scene (number 7): the player's card is replaced by a card
// drawn from the card table. Eight face-down cards are dealt and shuffled;
// before the draw the player may pay once for a gacha (normal, advanced or
// special) that changes the odds; the decide button then picks three cards
// one after the other, each turns over showing an independent draw, and the
// player keeps one of them. The kept card becomes the current card with 0
// experience, the player level rises by one, the card enters the evolve
// history, and the game returns to the field. It is also the first scene of
// a fresh install, which has no card yet (no gacha, no counters, and the
// cards wait until the opening tutorial 1 is read).
#include <array>

#include "engine/base/Value.h"
#include "engine/input/TouchDelegate.h"
#include "ui/BaseScene.h"

class EvolveEventCardView;

class EvolveScene : public BaseScene, public engine::TouchDelegate {
public:
    static constexpr int kSceneNumber = 7;
    static constexpr int kGachaCount = 3;
    static constexpr int kDialogZ = 4;
    static constexpr int kCounterZ = 5;
    static constexpr int kCurtainZ = 6;
    static constexpr int kDetailZ = 7;

    enum DrawPhase { kIdle = 0, kPicking = 1, kWaitBetweenPicks = 2, kDismissUnpicked = 3, kDrawDone = 4 };

    static engine::RefPtr<EvolveScene> createWithRoot(BaseScene* rootScene);
    bool initWithParent(BaseScene* rootScene) override;

    // Draws one card for the gacha paid (or the plain draw) and gives its
    // row of the card table. Each picked card calls it once.
    engine::Value getSomeCardFromCurrentState();

    // Gacha button (its tag is the gacha level 1..3) and the decide button.
    void onGacha(engine::Node* button);
    void onFix();

    void eventFromView(const std::string& name, const engine::Value& object) override;

    // The scene claims every touch that reaches it.
    bool onTouchBegan(engine::Touch& touch) override;
    void onEnter() override;
    void onExit() override;

    // Forgets that an evolution scene has locked the tab bar in this run of
    // the app (tests).
    static void resetRunState();

    bool isFirstEvolve() const { return isFirstEvolve_; }
    int getGachaLevel() const { return gachaLevel_; }
    // A gacha level 1..3 paid by one of the table's pay types with exactly
    // the table's price, which the player holds.
    static bool isOfferedGacha(int gachaLv, int payType, int amount);
    // A card of the card table (logged when not).
    static bool isCardOfTheTable(int charaId, int rareLv);
    int getDrawPhase() const { return drawPhase_; }
    int getPickCount() const { return pickCount_; }
    bool isButtonBlinking() const { return isButtonBlinking_; }
    int getBlinkAlpha() const { return blinkAlpha_; }
    bool isMainLoopRunning() const;
    EvolveEventCardView* getCardView(int index) const;

private:
    EvolveScene() = default;

    void toRoot(const std::string& name, const engine::Value& object);
    void addGachaButtons(int h);
    void addCounters();
    void startMainLoop();
    void mainLoop();
    void stepBlink();
    void stepDraw();
    void drawInitObjects();
    void onExecGacha(int gachaLv, int payType, int amount);
    void disableGachaButtons();
    void onAllCardAnimFinish();
    void onCardSelected(const engine::Value& card);
    void onFixEvolveChara(const engine::Value& card);
    void saveInfo();
    void onDrawDetailView();
    void onCloseNewCharaDetailView();
    void fadeForNextScene();
    void addCurtain(float delay);
    void showCounters(bool visible);

    bool isFirstEvolve_ = false;
    int gachaLevel_ = 0;
    int drawPhase_ = kIdle;
    int pickCount_ = 0;
    int pickWaitFrames_ = 0;
    bool isButtonBlinking_ = false;
    int blinkFrame_ = 0;
    int blinkAlpha_ = 0;
    int chosenCharaId_ = 0;
    int chosenRareLv_ = 0;
    int chosenPickedIndex_ = 0;
    bool isCardFixed_ = false;
    bool isLeaving_ = false;
    std::array<EvolveEventCardView*, 8> cards_{};
};

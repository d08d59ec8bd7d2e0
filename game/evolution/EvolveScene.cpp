/*
 * Runs the card draw from dealing to the stored result. A main loop steps eight card views, the
 * button glow and a small draw state machine; the decide button moves that machine from idle to
 * picking three cards. A gacha paid before then sets the level used for drawing. Views report back
 * through eventFromView(): the third card's end starts the choice, a selected card opens a confirm
 * dialog, and its confirmation saves the card and leads to the field scene. gachaLevel_,
 * drawPhase_, isCardFixed_ and isLeaving_ make each of these steps happen once.
 */
#include "evolution/EvolveScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "evolution/EvolveCardLottery.h"
#include "evolution/EvolveCharaConfirmView.h"
#include "evolution/EvolveEventCardView.h"
#include "evolution/EvolveGachaConfirmView.h"
#include "info/CharaDetailView.h"
#include "ui/CurrentMoneyView.h"
#include "ui/CurrentPurchaseItemView.h"
#include "ui/RootScene.h"
#include "ui/ViewHelper.h"

using engine::Node;
using engine::RefPtr;
using engine::Value;

namespace {

constexpr const char* kWhitePicture = "Images/util/simple_white_poly.png";
constexpr const char* kBackgroundPicture = "Images/info/info_bg.jpg";
constexpr const char* kGachaGlowPicture = "Images/evolve/evolve_gacha_button_effect.png";
constexpr const char* kFixButtonPicture = "Images/evolve/evolve_gacha_button_fix.png";
constexpr const char* kScoreFont = "app_fonts/score_font.fnt";
constexpr const char* kPaperSound = "Sounds/se_paper.mp3";
constexpr const char* kCheerSound = "Sounds/se_cheer.mp3";
constexpr const char* kMainLoopKey = "mainLoop";
constexpr int kOpeningTutorial = 1;
constexpr int kGachaTutorial = 10;
constexpr int kNewCardTutorial = 11;
constexpr int kLastLevelsTutorial = 39;
constexpr int kTitleMessage = 13;
constexpr int kChooseMessage = 18;
constexpr float kFadeTime = 0.2f;
// Indexed like the buttons, so entry i is the glow of gacha level i + 1.
const engine::Color3B kGlowTints[EvolveScene::kGachaCount] = {{160, 160, 255}, {255, 255, 180}, {255, 160, 160}};

// Whether an evolution scene has sent "lockBottomTab" in this run of the app.
bool sBottomTabLocked = false;

float screenHeight(float h) { return PelkaUtil::convert480HeightToScreenHeight(h); }

std::string systemMessage(int number) {
    return ExternalShareManager::sharedManager()->getSystemMessageText(number, Value::array()).asString();
}

// Names the scene's numbered objects from 0, while card index numbers and gacha levels count from
// 1: card 1 is "cardView0".
std::string numberedName(const char* name, int n) { return name + std::to_string(n); }

// The three integers of a card event [id, class, picked index], or false.
bool readCardEvent(const Value& object, int out[3]) {
    // On failure some of the output may already be written, so callers use it only after a true
    // result.
    if (!object.isArray() || object.size() < 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!object.at(i).isInt()) return false;
        out[i] = object.at(i).asInt();
    }
    return true;
}

}  // namespace

// The flag belongs to the whole run and outlives a scene. After this call the next main loop frame
// sends "lockBottomTab" again.
void EvolveScene::resetRunState() { sBottomTabLocked = false; }

RefPtr<EvolveScene> EvolveScene::createWithRoot(BaseScene* rootScene) {
    RefPtr<EvolveScene> scene(new EvolveScene());
    return scene->initWithParent(rootScene) ? scene : nullptr;
}

// Decides first whether this is the player's first evolution, because the gacha buttons, the
// counters and the start of the cards depend on it. Objects needed later are registered by name
// and stay hidden until drawInitObjects().
bool EvolveScene::initWithParent(BaseScene* rootScene) {
    if (!BaseScene::initWithParent(rootScene)) return false;

    Value chara = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaState, PelkaUtil::kValueKindRecord);
    if (!chara.get("charaId").isInt()) engine::log("EvolveScene: no card record stored; drawing the first card");
    // A missing record and a stored id of 0 both count as the first evolution.
    isFirstEvolve_ = chara.get("charaId").asInt(0) == 0;

    // The plain white picture lies under the background, so the background fades in over white.
    createSimpleImage(kWhitePicture, {0, 568}, {320, 568}, true);
    if (RefPtr<engine::Sprite> background = createSimpleImage(kBackgroundPicture, {0, 568}, {320, 568}, true)) {
        background->setOpacity(0);
        background->runAction(engine::FadeIn::create(0.3));
    }

    RefPtr<engine::LabelBMFont> title =
        ViewHelper::createBMLabel(systemMessage(kTitleMessage), kScoreFont, engine::Color3B::white(), 1.5f);
    ViewHelper::setCenterAsHalfAnchor(title, 160, screenHeight(340));
    title->setVisible(false);
    addChild(title, 3);
    addObject("titleLabel", title);

    for (int k = 1; k <= EvolveEventCardView::kCardCount; ++k) {
        Value record = Value::dictionary();
        record.set("indexNumber", k);
        record.set("parent", RefPtr<EvolveScene>(this));
        RefPtr<EvolveEventCardView> card = EvolveEventCardView::createWithParam(record);
        addChild(card, 1);
        addObject(numberedName("cardView", k - 1), card);
        // These are plain pointers; the scene's child list keeps the cards alive. The main loop
        // uses all eight entries without a null test, so the array has to be full before the loop
        // starts.
        cards_[size_t(k - 1)] = card.get();
    }

    // Shared by the gacha buttons and the decide button so that they keep their distances from
    // each other.
    const int h = int(screenHeight(150));
    if (!isFirstEvolve_) addGachaButtons(h);

    RefPtr<engine::Menu> fix = ViewHelper::createImageButtonAsSingle(kFixButtonPicture, [this](Node*) { onFix(); });
    ViewHelper::setOrigin(fix, 163, float(h));
    fix->setVisible(false);
    addChild(fix);
    addObject("execButton", fix);

    if (!isFirstEvolve_) {
        addCounters();
        startMainLoop();
        toRoot("onTutorialEvent", Value(kGachaTutorial));
    } else {
        // On a first evolution the cards wait for this tutorial: "onTutorialDialogDone" with the
        // same number starts the main loop.
        toRoot("onTutorialEvent", Value(kOpeningTutorial));
        // A save whose opening tutorial is marked shown (the card record was
        // lost) gets no tutorial, so nothing would ever start the cards.
        if (PelkaGlobalData::getTutorialState(kOpeningTutorial) != 0) startMainLoop();
    }

    PelkaSoundManager::changeBgm(2);
    // saveInfo() raises the level by one per kept card, so this applies from level 38 on.
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPlayerLv) > 37)
        toRoot("onTutorialEvent", Value(kLastLevelsTutorial));
    return true;
}

// Places each glow relative to its button. With h at 150, the first button has its origin at (60,
// 200) and its glow is centred at (59, 151).
void EvolveScene::addGachaButtons(int h) {
    const engine::Vec2 places[kGachaCount] = {{60, float(h + 50)}, {265, float(h + 50)}, {163, float(h + 80)}};
    for (int i = 0; i < kGachaCount; ++i) {
        const engine::Vec2 p = places[i];
        RefPtr<engine::Sprite> glow = engine::Sprite::create(kGachaGlowPicture);
        ViewHelper::setScale(glow, 112, 62);
        ViewHelper::setCenterAsHalfAnchor(glow, p.x - 1, p.y - 49);
        glow->setColor(kGlowTints[i]);
        glow->setVisible(false);
        addChild(glow);
        addObject(numberedName("gachaButtonEffect", i), glow);

        char path[64];
        std::snprintf(path, sizeof path, "Images/evolve/evolve_gacha_button%d.png", i + 1);
        // The tag i + 1 is the gacha level; onGacha() reads it back from the sender.
        RefPtr<engine::Menu> button =
            ViewHelper::createImageButtonAsSingleWithTag(path, [this](Node* sender) { onGacha(sender); }, i + 1);
        ViewHelper::setScale(button, 100, 50);
        ViewHelper::setOrigin(button, p.x, p.y);
        button->setVisible(false);
        addChild(button);
        addObject(numberedName("gachaButton", i), button);
    }
}

// Called only when it is not the first evolution, so code that uses the counters has to cope with
// their absence.
void EvolveScene::addCounters() {
    const float y = screenHeight(485) - 22;
    RefPtr<CurrentMoneyView> money = CurrentMoneyView::create();
    ViewHelper::setOrigin(money, -20, y);
    money->setVisible(false);
    addChild(money, kCounterZ);
    addObject("currentMoney", money);

    RefPtr<CurrentPurchaseItemView> dia = CurrentPurchaseItemView::create();
    ViewHelper::setOrigin(dia, -20, y - 40);
    dia->setVisible(false);
    addChild(dia, kCounterZ);
    addObject("currentPurchaseItem", dia);
}

// Does nothing on a first evolution, where getObject() finds no counters.
void EvolveScene::showCounters(bool visible) {
    for (const char* name : {"currentMoney", "currentPurchaseItem"})
        if (Node* counter = getObject(name)) counter->setVisible(visible);
}

// Without a root scene the event is dropped.
void EvolveScene::toRoot(const std::string& name, const Value& object) {
    if (BaseScene* root = getRootScene()) root->eventFromView(name, object);
}

EvolveEventCardView* EvolveScene::getCardView(int index) const {
    return index >= 0 && index < int(cards_.size()) ? cards_[size_t(index)] : nullptr;
}

// Claims every touch, so that a touch on the empty parts of the scene goes no further.
bool EvolveScene::onTouchBegan(engine::Touch&) { return true; }

// Registered on entering and removed in onExit(), so the dispatcher holds the scene only while it
// is on stage. Priority 0 leaves room for dialogs, which claim touches at -128.
void EvolveScene::onEnter() {
    BaseScene::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, 0, true);
}

void EvolveScene::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    BaseScene::onExit();
}

// --- main loop

bool EvolveScene::isMainLoopRunning() const { return isScheduled(kMainLoopKey); }

// Both the set-up and the end of the opening tutorial can ask for the loop, so a second request
// while it runs is ignored.
void EvolveScene::startMainLoop() {
    if (isMainLoopRunning()) return;
    schedule([this](float) { mainLoop(); }, 0, kMainLoopKey);
}

// The cards step before stepDraw(), so a pick is decided on the phase a card has reached in this
// same frame.
void EvolveScene::mainLoop() {
    // Sent from the loop and not from the set-up, so on a first evolution the tab stays unlocked
    // until the opening tutorial is over. The flag is set first and limits the event to one per
    // run.
    if (!sBottomTabLocked) {
        sBottomTabLocked = true;
        toRoot("lockBottomTab", Value());
    }
    for (EvolveEventCardView* card : cards_) card->onFrame();
    stepBlink();
    stepDraw();
}

// One blink lasts 101 frames. The alpha climbs by 10 a frame and reaches 255 at frame 26, holds
// until frame 60, falls from frame 61 to 0 at frame 86, and stays dark until frame 101 resets the
// count.
void EvolveScene::stepBlink() {
    if (!isButtonBlinking_) return;
    const int n = ++blinkFrame_;
    if (n <= 29) {
        // The clamps matter: 29 steps of 10 make 290, which would wrap around when cast to eight
        // bits below.
        blinkAlpha_ = std::min(255, blinkAlpha_ + 10);
    } else if (n >= 61 && n <= 89) {
        blinkAlpha_ = std::max(0, blinkAlpha_ - 10);
    } else if (n > 100) {
        blinkFrame_ = 0;
    }
    for (int i = 0; i < kGachaCount; ++i)
        if (Node* glow = getObject(numberedName("gachaButtonEffect", i))) glow->setOpacity(std::uint8_t(blinkAlpha_));
}

// Moves the draw on by at most one step per frame: pick, wait, pick, wait, pick, then dismiss the
// rest. In the idle and done phases it does nothing.
void EvolveScene::stepDraw() {
    switch (drawPhase_) {
        case kPicking:
            for (EvolveEventCardView* card : cards_) {
                // A card answers true only if it is rising, so when no card is at that point the
                // scene simply asks again in the next frame.
                if (!card->onPicked(pickCount_ + 1)) continue;
                pickWaitFrames_ = 0;
                ++pickCount_;
                // The third pick brings the count to 3 and goes straight to the dismissal without
                // a wait.
                drawPhase_ = pickCount_ > 2 ? kDismissUnpicked : kWaitBetweenPicks;
                // Stops at the first card that accepts; otherwise several rising cards could be
                // picked in one frame under different numbers.
                break;
            }
            break;
        case kWaitBetweenPicks:
            // The count passes 30 on the 31st frame after a pick, and picking resumes in the frame
            // after that, so two picks lie at least 32 frames apart.
            if (++pickWaitFrames_ > 30) {
                pickWaitFrames_ = 0;
                drawPhase_ = kPicking;
            }
            break;
        case kDismissUnpicked:
            // Asks all eight cards; onDisappear() concerns the unpicked ones. The phase changes
            // right after, so this runs once.
            for (EvolveEventCardView* card : cards_) card->onDisappear();
            drawPhase_ = kDrawDone;
            break;
        default:
            break;
    }
}

// Shows the controls one second after the last card is dealt. On a first evolution the gacha
// lookups find nothing and only the decide button and the title appear.
void EvolveScene::drawInitObjects() {
    for (int i = 0; i < kGachaCount; ++i) {
        if (Node* glow = getObject(numberedName("gachaButtonEffect", i))) {
            glow->setVisible(true);
            // The glow gets no fade of its own; stepBlink() raises its opacity from the next frame
            // on.
            glow->setOpacity(0);
        }
        if (Node* button = getObject(numberedName("gachaButton", i))) {
            button->setVisible(true);
            button->setOpacity(0);
            ViewHelper::viewFade(button, kFadeTime, true);
        }
    }
    for (const char* name : {"execButton", "titleLabel"}) {
        Node* node = getObject(name);
        node->setVisible(true);
        node->setOpacity(0);
        ViewHelper::viewFade(node, kFadeTime, true);
    }
    showCounters(true);
    isButtonBlinking_ = true;
}

// --- gacha and decide buttons

void EvolveScene::onGacha(Node* button) {
    // One gacha per scene, and only before the draw has begun. onExecGacha() repeats the test
    // because the state may have changed while the dialog was open.
    if (gachaLevel_ != 0 || drawPhase_ != kIdle) return;
    PelkaSoundManager::playCommandButtonSound();
    Value record = Value::dictionary();
    // Without a sender the level falls back to 1.
    record.set("gachaLv", button ? button->getTag() : 1);
    if (RefPtr<EvolveGachaConfirmView> dialog = EvolveGachaConfirmView::createWithParamParent(record, this))
        addChild(dialog, kDialogZ);
}

void EvolveScene::onExecGacha(int gachaLv, int payType, int amount) {
    if (gachaLevel_ != 0 || drawPhase_ != kIdle) {
        engine::log("EvolveScene: a gacha is paid already; ignoring gacha %d", gachaLv);
        return;
    }
    disableGachaButtons();
    if (gachaLv != 0)
        for (EvolveEventCardView* card : cards_) card->onExecGacha(gachaLv);
    // Kept for getSomeCardFromCurrentState(), which draws with this level. It also blocks any
    // further gacha.
    gachaLevel_ = gachaLv;
    if (payType == EvolveGachaConfirmView::kPayByMoney) {
        // The counter view takes the change when it exists, and the global data is changed
        // directly when it does not. The amount is a positive price, so it is negated: a price of
        // 15000 is added as -15000.
        if (auto* money = getObjectAs<CurrentMoneyView>("currentMoney")) money->addPrice(-amount);
        else PelkaGlobalData::addCurrentMoney(-amount);
    } else if (payType == EvolveGachaConfirmView::kPayByDia) {
        if (auto* dia = getObjectAs<CurrentPurchaseItemView>("currentPurchaseItem")) dia->addValue(-amount);
        else PelkaGlobalData::addPurchaseItemValue(-amount);
    }
    PelkaSoundManager::sharedManager()->playSound(kCheerSound);
}

// Guards both the selection and the final choice, so that an id and class without a table row are
// neither offered nor stored.
bool EvolveScene::isCardOfTheTable(int charaId, int rareLv) {
    if (!PelkaGlobalData::getCharaInfoFromIdAndRareLv(charaId, rareLv).isNull()) return true;
    engine::log("EvolveScene: card %d of class %d is not in the card table; not offered", charaId, rareLv);
    return false;
}

// Tests the event's values against the price table and the player's amount before anything is
// charged. Level, pay type and exact price have to match: level 1 with hearts passes only with
// 15000.
bool EvolveScene::isOfferedGacha(int gachaLv, int payType, int amount) {
    if (gachaLv < 1 || gachaLv > 3) return false;
    if (payType != EvolveGachaConfirmView::kPayByMoney && payType != EvolveGachaConfirmView::kPayByDia) return false;
    int price = EvolveGachaConfirmView::priceOf(gachaLv, payType);
    // The kNotOffered test is needed beside the comparison: for level 3 with hearts the price is
    // -1, and an event with the amount -1 would otherwise match it.
    if (price == EvolveGachaConfirmView::kNotOffered || amount != price) return false;
    return EvolveGachaConfirmView::playerAmount(payType) >= price;
}

// Used after a paid gacha and again when the draw starts, whether or not a gacha was paid.
void EvolveScene::disableGachaButtons() {
    // Blinking stops first, because stepBlink() would otherwise set the glow's opacity each frame
    // and work against the fade.
    isButtonBlinking_ = false;
    for (int i = 0; i < kGachaCount; ++i) {
        if (Node* glow = getObject(numberedName("gachaButtonEffect", i))) ViewHelper::viewFade(glow, kFadeTime, false);
        const std::string name = numberedName("gachaButton", i);
        if (Node* button = getObject(name)) {
            enableObject(name, false);
            ViewHelper::viewFade(button, kFadeTime, false);
        }
    }
}

// Starts the draw with or without a gacha. Leaving kIdle makes a second tap harmless and closes
// the way to a gacha; the picking itself begins when the main loop next reaches stepDraw().
void EvolveScene::onFix() {
    if (drawPhase_ != kIdle) return;
    PelkaSoundManager::sharedManager()->playSound(kPaperSound);
    enableObject("execButton", false);
    ViewHelper::viewFade(getObject("execButton"), kFadeTime, false);
    disableGachaButtons();
    drawPhase_ = kPicking;
    ViewHelper::viewFade(getObject("titleLabel"), kFadeTime, false);
    showCounters(false);
}

// The level is 0 when no gacha was paid.
Value EvolveScene::getSomeCardFromCurrentState() { return EvolveCardLottery::drawCard(gachaLevel_); }

// --- events

void EvolveScene::eventFromView(const std::string& name, const Value& object) {
    if (name == "onCardInitMoveFinish") {
        // Sent by the last card when it has been dealt; the controls follow one second later.
        scheduleOnce([this](float) { drawInitObjects(); }, 1.0f, "drawInitObjects");
    } else if (name == "onExecGacha") {
        if (object.size() < 3) {
            engine::log("EvolveScene: onExecGacha without gacha level, pay type and amount");
            return;
        }
        int gachaLv = object.at(0).asInt(), payType = object.at(1).asInt(), amount = object.at(2).asInt();
        if (!isOfferedGacha(gachaLv, payType, amount)) {
            engine::log("EvolveScene: onExecGacha %d %d %d is not a gacha of the table, or not affordable; ignored",
                        gachaLv, payType, amount);
            return;
        }
        onExecGacha(gachaLv, payType, amount);
    } else if (name == "onAllCardAnimFinish") {
        onAllCardAnimFinish();
    } else if (name == "onCardSelected") {
        onCardSelected(object);
    } else if (name == "onFixEvolveChara") {
        onFixEvolveChara(object);
    } else if (name == "onCloseNewCharaDetailView") {
        onCloseNewCharaDetailView();
    } else if (name == "onTutorialDialogDone") {
        // Only the end of the opening tutorial starts the cards, and only on a first evolution; in
        // other cases the loop was started during set-up.
        if (object.asInt() == kOpeningTutorial && isFirstEvolve_) startMainLoop();
    } else if (name == "onDialogMsg") {
        toRoot(name, object);
    } else if (name == "onPurchaseDiaByCash") {
        if (auto* dia = getObjectAs<CurrentPurchaseItemView>("currentPurchaseItem")) dia->updateValue();
    }
}

// The three cards are face up, so the same title label is reused for the request to choose one. It
// moves up from height 340 to 390.
void EvolveScene::onAllCardAnimFinish() {
    for (EvolveEventCardView* card : cards_) card->onMoveToCenter();
    auto* title = getObjectAs<engine::LabelBMFont>("titleLabel");
    title->setString(systemMessage(kChooseMessage));
    ViewHelper::setCenterAsHalfAnchor(title, 160, screenHeight(390));
    // Has to come before the new fade is started: it ends what is left of the fade-out from
    // onFix(), and placed later it would cancel the new fade too.
    title->stopAllActions();
    title->setVisible(true);
    title->setOpacity(0);
    ViewHelper::viewFadeWithDelay(title, 0.2f, kFadeTime, true);
    showCounters(false);
}

// Only opens the confirm dialog; nothing is stored yet, so the player can still choose another
// card. The picked index travels through the dialog and returns in "onFixEvolveChara".
void EvolveScene::onCardSelected(const Value& object) {
    int card[3];
    if (isCardFixed_ || !readCardEvent(object, card)) return;
    if (!isCardOfTheTable(card[0], card[1])) return;
    Value record = Value::dictionary();
    record.set("charaId", card[0]);
    record.set("rareLv", card[1]);
    record.set("pickedIndexNumber", card[2]);
    if (RefPtr<EvolveCharaConfirmView> dialog = EvolveCharaConfirmView::createWithParamParent(record, this))
        addChild(dialog, kDialogZ);
}

// --- keeping the card and leaving

void EvolveScene::addCurtain(float delay) {
    // The last argument is false here because the curtain is added below with its own z order.
    RefPtr<engine::Sprite> curtain = createSimpleImage(kWhitePicture, {0, 568}, {320, 568}, false);
    curtain->setOpacity(0);
    addChild(curtain, kCurtainZ);
    curtain->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(kFadeTime)}));
}

// The point of no return. The event is checked completely before any state changes, so a bad event
// leaves the choice open.
void EvolveScene::onFixEvolveChara(const Value& object) {
    int card[3];
    if (isCardFixed_) return;
    if (!readCardEvent(object, card)) {
        engine::log("EvolveScene: onFixEvolveChara without id, class and picked index");
        return;
    }
    // The stored card is kept unless a real card replaces it.
    if (!isCardOfTheTable(card[0], card[1])) return;
    // From here on further selections and confirmations are ignored, so the card is saved and the
    // level raised once per scene.
    isCardFixed_ = true;
    chosenCharaId_ = card[0];
    chosenRareLv_ = card[1];
    chosenPickedIndex_ = card[2];
    for (EvolveEventCardView* view : cards_) view->onCardFixed(chosenPickedIndex_);

    ViewHelper::viewFade(getObject("titleLabel"), kFadeTime, false);
    // The curtain waits 0.4 seconds and fades in for 0.2, so it is fully white at 0.6 seconds,
    // just when the next step is scheduled.
    addCurtain(0.4f);
    scheduleOnce([this](float) { onDrawDetailView(); }, 0.6f, "drawDetailView");
    // Saved at once, not after the animation, so the card is kept even if the app is closed during
    // the fades.
    saveInfo();
    PelkaSoundManager::sharedManager()->playSound(kCheerSound);
}

// Stores the chosen card with no experience, notes the time in the evolve history, raises the
// player level and unlocks what belongs to it. The fields set by onFixEvolveChara() have to be
// filled in first.
void EvolveScene::saveInfo() {
    Value chara = Value::dictionary();
    chara.set("charaId", chosenCharaId_);
    chara.set("rareLv", chosenRareLv_);
    chara.set("exp", 0);
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaState, chara, PelkaUtil::kValueKindRecord);

    char now[16];
    // A 32-bit value has at most ten digits, so it fits the buffer.
    std::snprintf(now, sizeof now, "%u", unsigned(engine::Clock::instance().now()));
    Value history = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaEvolveHistory, PelkaUtil::kValueKindRecord);
    if (!history.isDict()) {
        engine::log("EvolveScene: no evolve history stored; starting a new one");
        history = Value::dictionary();
    }
    char field[32];
    // The history key joins id and class, so card 12 of class 3 is stored under "12_3". Getting
    // the same card again overwrites its earlier time.
    std::snprintf(field, sizeof field, "%d_%d", chosenCharaId_, chosenRareLv_);
    history.set(field, Value(now));
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory, history, PelkaUtil::kValueKindRecord);

    int playerLv = PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPlayerLv);
    if (playerLv < 0) {
        engine::log("EvolveScene: stored player level %d is negative; counting from 0", playerLv);
        playerLv = 0;
    }
    // A damaged level at the top of the range stays there instead of wrapping.
    const int newLv = playerLv < INT32_MAX ? playerLv + 1 : playerLv;
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCurrentPlayerLv, Value(newLv), PelkaUtil::kValueKindInteger);
    // The entry number equals the new level: going from 0 to 1 writes entry 1, from 37 to 38
    // writes entry 38, and higher levels write none.
    if (playerLv <= 37) {
        PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundRecipeHintList, playerLv + 1),
                                         Value(now), PelkaUtil::kValueKindString);
        // Reaching level 1 also marks the first hint as purchased.
        if (playerLv + 1 == 1)
            PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, 1),
                                             Value("1"), PelkaUtil::kValueKindString);
    }
    // Marking the opening tutorial here, and not when its dialog ends, means that a first
    // evolution left before the choice shows the tutorial again.
    if (isFirstEvolve_) {
        PelkaGlobalData::setTutorialState(kOpeningTutorial);
    } else {
        PelkaUtil::setValueToUserDefault(SettingsKeys::kIsEvolveDone, Value(1), PelkaUtil::kValueKindInteger);
    }
}

// Runs when the curtain is closed. A first evolution skips the card detail and goes straight on to
// the field; later ones show the detail and leave when it closes.
void EvolveScene::onDrawDetailView() {
    if (isFirstEvolve_) {
        scheduleOnce([](float) { PelkaSoundManager::stopBackGroundMusic(); }, 0.3f, "stopMusic");
        scheduleOnce([this](float) { fadeForNextScene(); }, 1.0f, "fadeForNextScene");
        return;
    }
    PelkaSoundManager::sharedManager()->playSound(kCheerSound);
    Value record = Value::dictionary();
    record.set("charaId", chosenCharaId_);
    record.set("rareLv", chosenRareLv_);
    record.set("drawType", CharaDetailView::kDrawTypeNewCard);
    if (RefPtr<CharaDetailView> detail = CharaDetailView::createWithParamParent(record, this)) {
        addChild(detail, kDetailZ);
    } else {
        engine::log("EvolveScene: the card detail could not be opened; leaving");
        // Without a detail view no closing event would ever arrive, so the scene starts leaving by
        // itself.
        onCloseNewCharaDetailView();
    }
    toRoot("onTutorialEvent", Value(kNewCardTutorial));
}

void EvolveScene::onCloseNewCharaDetailView() {
    // The leaving steps are timed actions, so a second closing event must not start them again.
    if (isLeaving_) return;
    isLeaving_ = true;
    addCurtain(0);
    // The curtain is closed after 0.2 seconds, the music stops at 0.4, and the scene changes at
    // 1.0.
    scheduleOnce([](float) { PelkaSoundManager::stopBackGroundMusic(); }, 0.4f, "stopMusic");
    scheduleOnce([this](float) { fadeForNextScene(); }, 1.0f, "fadeForNextScene");
}

// Last step of both ways out. The field's music is started before the change; without a RootScene
// this scene stays in place and only logs.
void EvolveScene::fadeForNextScene() {
    PelkaSoundManager::changeBgm(1);
    if (auto* root = dynamic_cast<RootScene*>(getRootScene())) {
        root->changeScene(RootScene::kFieldScene);
    } else {
        engine::log("EvolveScene: no root scene to return to the field");
    }
}

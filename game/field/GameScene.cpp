/*
 * Runs the field where hunt targets and plates appear over time, touches collect materials, and
 * products put on plates feed the card. initWithParent builds the layers and widgets, restores the
 * stored targets and plates, and then schedules mainLoop, which polls the boost and the review
 * bonus, runs the creation timers and steps the views. Views report back by name through
 * eventFromView, and what concerns the whole app goes on to the root scene through toRoot. The
 * slot arrays decide where something new may appear, while the settings keep the target list,
 * plate count and timer dates for the next visit. isSelectingProduct_ and isCharaEvolved_ switch
 * hunting off while the product table is open or the card is leaving.
 */
#include "field/GameScene.h"

#include <algorithm>
#include <optional>

#include "bridge/PelkaWebView.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "field/CharaFeedView.h"
#include "field/ExpWindowView.h"
#include "field/HuntTargetView.h"
#include "field/MagicEffectBaseView.h"
#include "field/MainCharacterView.h"
#include "ui/MaterialTypeIcon.h"
#include "field/ObtainedMoneyExpView.h"
#include "field/ProductsSideTableView.h"
#include "field/UsePuchaseItemConfirmView.h"
#include "ui/CurrentMoneyView.h"
#include "ui/CurrentPurchaseItemView.h"
#include "ui/LayoutInspector.h"
#include "ui/OutsideAddresses.h"
#include "ui/RootScene.h"
#include "ui/ViewHelper.h"

using engine::Node;
using engine::RefPtr;
using engine::Value;

namespace {

constexpr int kKindInt = PelkaUtil::kValueKindInteger;
constexpr int kKindString = PelkaUtil::kValueKindString;
constexpr int kKindList = PelkaUtil::kValueKindList;

// Unsigned 32-bit seconds; the timers subtract two such values, so both sides must keep this type.
std::uint32_t nowSeconds() { return static_cast<std::uint32_t>(engine::Clock::instance().now()); }

// Gives 0 to n - 1. n must not be 0, since the remainder would be undefined; callers return early
// when they have nothing to choose from.
long randomBelow(long n) { return engine::Clock::instance().lrand48() % n; }

void storeTime(const std::string& key, std::uint32_t t) {
    PelkaUtil::setValueToUserDefault(key, Value(TextNumber::fromUnsigned(t)), kKindString);
}

// Material 2 with amount 3 becomes "2_3". Entries are later found by comparing this text exactly,
// so saving and removing must both use this function.
std::string huntEntry(int type, int amount) { return std::to_string(type) + "_" + std::to_string(amount); }

// Copies, so that views may leave their parent while they are called.
std::vector<RefPtr<Node>> childrenOf(const Node* node) {
    // A missing layer yields an empty list, so loops over it simply do nothing.
    if (!node) return {};
    return node->getChildren();
}

}  // namespace

RefPtr<GameScene> GameScene::createWithRoot(BaseScene* rootScene) {
    RefPtr<GameScene> scene(new GameScene());
    return scene->initWithParent(rootScene) ? scene : nullptr;
}

bool GameScene::initWithParent(BaseScene* rootScene) {
    if (!BaseScene::initWithParent(rootScene)) return false;

    // In both slot arrays 0 means free and 1 means taken.
    huntSlots_.fill(0);
    huntSlotCount_ = kHuntSlotCount;
    plateSlots_.fill(0);
    plateSlotCount_ = kPlateSlotCount;
    isSelectingProduct_ = false;
    isCharaEvolved_ = false;
    isReviewBonusPending_ = false;
    isShareBoostIconShown_ = 0;
    shareBoostIconPos_ = {0, kShareBoostIconRestY};
    voiceSoundIds_.fill(0);
    // Cooling down from the start: the first frame clears it, so a touch
    // before any frame plays no voice.
    voiceCooldown_ = 10;
    voiceCooldownLimit_ = 10;

    if (RefPtr<engine::Sprite> background =
            createScreenBackdrop("Images/main/main_recording_bg.jpg", false))
        addChild(background, kBackgroundZ);

    Value chara = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaState, PelkaUtil::kValueKindRecord);
    if (!chara.isDict()) {
        engine::log("field: the stored card record is missing or damaged; showing no card");
        chara = Value::dictionary();
    }
    // The card view receives the field through its record, under the same key that plates and hunt
    // targets use.
    chara.set("parent", RefPtr<GameScene>(this));

    // This layer and the ones below must exist before anything is restored: the create functions
    // look them up by name and return without a word when they are absent.
    RefPtr<Node> huntBase = createFieldLayer(true);
    addChild(huntBase, kHuntBaseZ);
    addObject("huntBaseView", huntBase);
    RefPtr<MainCharacterView> charaView = MainCharacterView::createWithParam(chara);
    if (charaView) {
        addChild(charaView, kCharaZ);
        addObject("charaView", charaView);
    }
    static const std::pair<const char*, int> kLayers[] = {
        {"charaFeedBaseView", kFeedBaseZ}, {"effectBaseView", kEffectBaseZ}, {"prizeBaseView", kPrizeBaseZ}};
    for (auto& [name, z] : kLayers) {
        RefPtr<Node> layer = createFieldLayer(false);
        addChild(layer, z);
        addObject(name, layer);
    }

    // Comes before the card is fitted and the experience shown, because both look up the widgets
    // made here.
    buildWidgets();

    if (charaView) {
        charaView->reCreateChara(chara);
        charaView->drawChara(false);
        fitCharaBetweenWidgets(*charaView);
    }
    updateCharaExpInfo();

    // Restoring before the loop is scheduled marks the used slots, so the timers cannot place a
    // new target or plate on top of a restored one.
    restoreHuntTargets();
    restorePlates();

    schedule([this](float dt) { mainLoop(dt); }, 0, "mainLoop");
    toRoot("onTutorialEvent", Value(2));

    RefPtr<engine::Layer> secondView = engine::Layer::create();
    addChild(secondView, kSecondViewZ);
    addObject("secondView", secondView);

    if (charaView) PelkaSoundManager::loadCharaVoices(charaView->getCharaId(), charaView->getRareLv(), true);
    // Right after an evolution the field has its own messages; the review
    // prompt waits for a later visit.
    bool evolvedJustNow = PelkaUtil::getIntValueUserDefault(SettingsKeys::kIsEvolveDone) != 0;
    afterEvolution();
    if (!evolvedJustNow) drawReviewDialog();
    // A yes answer whose return the app did not see (it was ended in the
    // browser) is paid at the next visit of the field.
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::kReviewFlag) == kReviewAgreed) isReviewBonusPending_ = true;
    return true;
}

RefPtr<Node> GameScene::createFieldLayer(bool coloured) {
    RefPtr<Node> layer;
    // Opacity 0 makes the coloured layer invisible.
    if (coloured) {
        layer = engine::LayerColor::create({200, 0, 0}, 0);
    } else {
        layer = engine::Layer::create();
    }
    // The anchor has to count for positioning, because setOrigin then places the layer by it to
    // cover the 320 x 568 design area.
    layer->ignoreAnchorPointForPosition(false);
    ViewHelper::setContentSize(layer, 320, 568);
    ViewHelper::setOrigin(layer, 0, 568);
    return layer;
}

void GameScene::buildWidgets() {
    // The four counters stand 40 units apart, at x = 160, 200, 240 and 280. Each is registered
    // under its material number, which is how picking and feeding find it.
    for (int k = 1; k <= 4; ++k) {
        materialIconPos_[size_t(k - 1)] = {160.0f + 40.0f * float(k - 1), PelkaUtil::convert480HeightToScreenHeight(462)};
        RefPtr<MaterialTypeIcon> icon = MaterialTypeIcon::create(k, MaterialTypeIcon::kIconTypeField);
        if (!icon) continue;
        ViewHelper::setOrigin(icon, materialIconPos_[size_t(k - 1)].x, materialIconPos_[size_t(k - 1)].y);
        addChild(icon, kWidgetZ);
        addObject("materialIcon" + std::to_string(k), icon);
    }

    const float top = PelkaUtil::convert480HeightToScreenHeight(478);
    if (RefPtr<ExpWindowView> expBar = ExpWindowView::create()) {
        ViewHelper::setOrigin(expBar, -5, top);
        addChild(expBar, kWidgetZ);
        addObject("expBar", expBar);
    }
    if (RefPtr<CurrentMoneyView> money = CurrentMoneyView::create()) {
        ViewHelper::setOrigin(money, -20, top - 22);
        addChild(money, kWidgetZ);
        addObject("currentMoney", money);
    }
    if (RefPtr<CurrentPurchaseItemView> dia = CurrentPurchaseItemView::create()) {
        ViewHelper::setOrigin(dia, -20, top - 40);
        addChild(dia, kWidgetZ);
        addObject("currentPurchaseItem", dia);
    }
    RefPtr<engine::Menu> feed =
        ViewHelper::createImageButtonAsSingle("Images/main/farm_feed_button.png", [this](Node*) { onFeedButton(); });
    // Below the lowest hunt targets of the left column and left of the card's
    // name, also on a square card, whose name starts 68 units from the left.
    ViewHelper::setScale(feed, 64, 56);
    ViewHelper::setOrigin(feed, 34, 198);
    addChild(feed, kWidgetZ);
    addObject("feedButton", feed);

    RefPtr<engine::Sprite> boostIcon = engine::Sprite::create("Images/main/share_boost_running_icon.png");
    ViewHelper::setScale(boostIcon, 50, 40);
    ViewHelper::setOrigin(boostIcon, shareBoostIconPos_.x, shareBoostIconPos_.y);
    addChild(boostIcon, kWidgetZ);
    addObject("shareBoostIcon", boostIcon);
    // A boost may already be running when the field is entered, so the icon starts from the shared
    // state. The value 1 is also the first frame of its animation in calcShareBoost.
    bool boosting = PelkaGlobalData::sharedManager()->shareBoostStartTime != 0;
    boostIcon->setVisible(boosting);
    isShareBoostIconShown_ = boosting ? 1 : 0;
}

// Rebuilds the targets from entries such as "2_3" and collects the accepted ones in kept. Entries
// that cannot be used are dropped, repairable ones are rewritten, and the list is stored again
// only if something changed.
void GameScene::restoreHuntTargets() {
    Value list = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kActiveHuntTargetList, kKindList);
    Value kept = Value::array();
    bool repaired = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& entry = list.at(i).asString();
        // Counts the kept entries, not the ones read, so dropped entries use up no slot.
        if (int(kept.size()) >= huntSlotCount_) {
            engine::log("field: hunt target |%s| beyond the %d slots dropped", entry.c_str(), huntSlotCount_);
            repaired = true;
            continue;
        }
        Value parts = PelkaUtil::splitString(entry, "_");
        // Assigned, not built by a conditional: gcc 12 for ARM64 at -O3 takes
        // the conditional's empty optional for an uninitialised one.
        std::optional<int> written, count;
        if (parts.size() == 2) {
            written = TextNumber::parseStrict(parts.at(0).asString());
            count = TextNumber::parseStrict(parts.at(1).asString());
        }
        if (!written || !count || *written < 0 || *written > PelkaGlobalData::kMaterialTypeCount) {
            engine::log("field: hunt target |%s| is not a material and a count; dropped", entry.c_str());
            repaired = true;
            continue;
        }
        // A written type 0 draws a material, as a new target of type 0 does.
        int type = *written == 0 ? calcHuntTargetIdFromCurrentState() : *written;
        int amount = *count;
        // An amount out of range is replaced by the material's current level. Type 0 here means
        // that no material is unlocked, and the amount 0 then makes the next check drop the entry.
        if (amount < 1 || amount > HuntTargetView::kMaxAmount) amount = type ? PelkaGlobalData::checkArchive(type) : 0;
        if (type == 0 || amount < 1 || amount > HuntTargetView::kMaxAmount) {
            engine::log("field: damaged hunt target |%s| dropped", entry.c_str());
            repaired = true;
            continue;
        }
        // Compares the rebuilt text with the stored one to notice a repair: "0_2" for which
        // material 3 was drawn becomes "3_2" and has to be written back.
        if (huntEntry(type, amount) != entry) {
            engine::log("field: damaged hunt target |%s| restored as %d_%d", entry.c_str(), type, amount);
            repaired = true;
        }
        // Slots are filled from 0 without gaps, whatever slots the targets had on the earlier
        // visit; the stored entry holds no slot.
        int slot = int(kept.size());
        // Passes false because the entry is already in the stored list; saving here would add it a
        // second time.
        createNewHuntTarget(slot, type, amount, 0, false);
        huntSlots_[size_t(slot)] = 1;
        kept.push(huntEntry(type, amount));
    }
    // The list must match the targets on the field, or picking would leave
    // stale entries behind.
    if (repaired) PelkaUtil::setValueToUserDefault(SettingsKeys::kActiveHuntTargetList, kept, kKindList);
}

void GameScene::restorePlates() {
    // A negative stored number needs no check of its own, since the loop below then does not run.
    int n = PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPlateNum);
    if (n > plateSlotCount_) {
        engine::log("field: %d stored plates kept to %d", n, plateSlotCount_);
        n = plateSlotCount_;
    }
    for (int i = 0; i < n; ++i) {
        // Not saved while restoring: the stored count would otherwise be overwritten with partial
        // counts as the plates are added one by one.
        createNewPlate(i, 0, false);
        plateSlots_[size_t(i)] = 1;
    }
}

void GameScene::afterEvolution() {
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::kIsEvolveDone) == 0) return;
    // Reset before any message is sent, so one evolution leads to these messages on one visit
    // only.
    PelkaUtil::setValueToUserDefault(SettingsKeys::kIsEvolveDone, Value(0), kKindInt);
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPlayerLv) > kRecipeCount) {
        if (PelkaGlobalData::isCompCard(0)) toRoot("onTutorialEvent", Value(33));
        return;
    }
    // Looks for the first recipe hint with no stored value and sends a single message for it,
    // however many are missing.
    for (int id = 1; id <= kRecipeCount; ++id) {
        std::string key = SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id);
        if (PelkaUtil::getValueFromUserDetaul(key, kKindString).isNull()) {
            toRoot("onDialogMsg", Value(32));
            return;
        }
    }
}

void GameScene::toRoot(const std::string& name, const Value& object) {
    if (BaseScene* root = getRootScene()) root->eventFromView(name, object);
}

void GameScene::fitCharaBetweenWidgets(MainCharacterView& charaView) {
    // Above the tab bar (its buttons end 111 units up), below the displays
    // at the top, clear of the live button.
    float ceiling = 1e9f;
    // Finds the lowest bottom edge among the three displays. The huge start value leaves the
    // height unlimited if none of them exists.
    for (const char* name : {"expBar", "currentMoney", "currentPurchaseItem"})
        if (Node* widget = getObject(name)) ceiling = std::min(ceiling, LayoutInspector::screenBox(widget).origin.y);
    Node* feed = getObject("feedButton");
    const float s = ViewHelper::layoutScale();
    // Leaves one design unit free at both ends: 112 is just above the buttons' 111, and one scaled
    // unit is taken off the ceiling. Without a feed button an empty rectangle is passed.
    charaView.fitBetween(112 * s, ceiling - s, feed ? LayoutInspector::drawnBox(feed) : engine::Rect());
}

MainCharacterView* GameScene::getCharaView() const { return getObjectAs<MainCharacterView>("charaView"); }

int GameScene::getCurrentImageSizeType() const {
    MainCharacterView* chara = getCharaView();
    return chara ? chara->getImageSizeType() : MainCharacterView::kSquare;
}

// --- frame loop

void GameScene::mainLoop(float) {
    // Events raised during the frame can lead the root scene to drop this scene; the extra
    // reference keeps it alive until the function ends.
    RefPtr<GameScene> hold(this);
    // The boost is polled before the timers run, because they choose their interval by whether a
    // boost is active in this frame.
    calcShareBoost();
    pollingReviewFlag();

    std::uint32_t now = nowSeconds();
    runTimers(now);

    // The child list is copied after the timers, so a target created in this frame gets its first
    // step in the same frame.
    for (auto& child : childrenOf(getObject("huntBaseView")))
        if (auto* target = dynamic_cast<HuntTargetView*>(child.get())) target->onFrame(now);
    if (MainCharacterView* chara = getCharaView()) chara->onFrameCallBack(now);
    for (auto& child : childrenOf(getObject("effectBaseView")))
        if (auto* effect = dynamic_cast<MagicEffectBaseView*>(child.get())) effect->onFrameCallBack();

    // 0 means a voice may play. A voice sets the counter to 1 and each frame adds 1 until the
    // limit of 10 returns it to 0, which blocks further voices for nine frames.
    if (voiceCooldown_ != 0 && ++voiceCooldown_ >= voiceCooldownLimit_) voiceCooldown_ = 0;
}

// Works through five timers: four for the hunt materials and one for plates. Each creates what
// fell due since its last date, including the time the app was away, as far as free slots allow.
void GameScene::runTimers(std::uint32_t now) {
    PelkaGlobalData* data = PelkaGlobalData::sharedManager();
    std::uint32_t interval = kCreationInterval;
    // A running boost halves the interval, so things appear twice as often; the lower bound keeps
    // it at one second or more.
    if (data->shareBoostStartTime != 0) interval = std::max<std::uint32_t>(1, interval / 2);

    // Passes 0 to 3 are materials 1 to 4, hence n + 1 where a type is needed; pass 4 is the plate
    // timer.
    for (int n = 0; n <= 4; ++n) {
        const bool hunt = n < 4;
        // A reference into the shared data, so assigning to last below moves the timer itself.
        std::uint32_t& last = hunt ? data->lastHuntTargetBornDates[size_t(n)] : data->lastProductFeedDate;
        // Unsigned subtraction: a last date later than now wraps to a very large number and counts
        // as long overdue.
        std::uint32_t elapsed = now - last;
        // Nothing is due within the interval; only then is the level asked
        // (a store read), so a steady frame reads nothing.
        if (!(elapsed > interval)) continue;
        // A locked material creates nothing, and its date is left as it was.
        if (hunt && PelkaGlobalData::checkArchive(n + 1) == 0) continue;

        // t walks over the due moments. With an interval of 60 and 150 seconds elapsed, the loop
        // runs for t = 60 and 120, and would create two plates if two slots are free.
        std::uint32_t t = interval;
        int created = 0;
        while (elapsed > t) {
            bool anyFree = hunt ? std::find(huntSlots_.begin(), huntSlots_.end(), 0) != huntSlots_.end()
                                : std::find(plateSlots_.begin(), plateSlots_.end(), 0) != plateSlots_.end();
            if (!anyFree) {
                // With no free slot the wait starts again from now, so time spent with a full
                // field does not build up into a burst once a slot opens.
                last = now;
                break;
            }
            if (hunt) {
                // Draws slots at random until a free one turns up; the check above, which found a
                // free slot, is what lets this end.
                long slot = randomBelow(huntSlotCount_);
                while (huntSlots_[size_t(slot)] != 0) slot = randomBelow(huntSlotCount_);
                huntSlots_[size_t(slot)] = 1;
                createNewHuntTarget(int(slot), n + 1, 0, last, true);
                // Leaves after the second target with created still 1, which is enough for the
                // date below to be saved. A long absence therefore adds at most two targets of a
                // type per frame.
                if (created > 0) break;  // the second target of the type in this frame
                created = 1;
            } else {
                // Plates take the lowest free slot, unlike targets, so their row fills from the
                // left.
                int slot = int(std::find(plateSlots_.begin(), plateSlots_.end(), 0) - plateSlots_.begin());
                plateSlots_[size_t(slot)] = 1;
                // The plate carries the moment it fell due, not the present one. last must
                // therefore stay unchanged until the loop is over.
                createNewPlate(slot, last + t, true);
                ++created;
            }
            t += interval;
        }
        if (created > 0) {
            // Restarts from now and drops the unfinished part: of 150 seconds at an interval of
            // 60, the last 30 are not carried over.
            last = now;
            storeTime(hunt ? SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, n)
                           : std::string(SettingsKeys::kLastProductFeedDate),
                      now);
        }
    }
}

// Puts a plate on its layer but does not mark the slot; callers set plateSlots_ themselves. save
// is for plates that are new to the stored count.
void GameScene::createNewPlate(int index, std::uint32_t timeStamp, bool save) {
    Node* base = getObject("charaFeedBaseView");
    if (!base) return;
    Value record = Value::dictionary();
    record.set("timeStamp", TextNumber::fromUnsigned(timeStamp));
    record.set("targetIndex", index);
    record.set("parent", RefPtr<GameScene>(this));
    RefPtr<CharaFeedView> plate = CharaFeedView::createWithParam(record);
    if (!plate) return;
    base->addChild(plate);
    // A row along the top edge, right of the Exp window and above the material
    // counters: over the curtain only, so no plate covers the card's badges and
    // the card covers no plate, whatever the card's shape.
    ViewHelper::setOrigin(plate, 180.0f + 15.0f * float(index), PelkaUtil::convert480HeightToScreenHeight(479));
    if (save) reSavePlateNumber();
}

// Counts the free plates on the layer instead of the taken slots. A plate that has been fed is
// still a child while it fades, but isFree is false for it, so it is not restored on the next
// visit.
void GameScene::reSavePlateNumber() {
    int free = 0;
    for (auto& child : childrenOf(getObject("charaFeedBaseView")))
        if (auto* plate = dynamic_cast<CharaFeedView*>(child.get()); plate && plate->isFree()) ++free;
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCurrentPlateNum, Value(free), kKindInt);
}

// Collects the unlocked materials and picks one with equal chance: with 1 and 3 unlocked, each has
// one chance in two. Returns 0 when none is unlocked, which also avoids a remainder by zero.
int GameScene::calcHuntTargetIdFromCurrentState() {
    int unlocked[4];
    int count = 0;
    for (int type = 1; type <= 4; ++type)
        if (PelkaGlobalData::checkArchive(type) > 0) unlocked[count++] = type;
    if (count == 0) return 0;
    return unlocked[randomBelow(count)];
}

void GameScene::createNewHuntTarget(int index, int type, int amount, std::uint32_t timeStamp, bool save) {
    Node* base = getObject("huntBaseView");
    if (!base) return;
    // Zero asks for a default: a type drawn from the unlocked materials, then an amount equal to
    // that material's level. The type has to be settled first because the amount depends on it.
    if (type == 0) type = calcHuntTargetIdFromCurrentState();
    if (amount == 0) amount = PelkaGlobalData::checkArchive(type);
    Value record = Value::dictionary();
    record.set("timeStamp", TextNumber::fromUnsigned(timeStamp));
    record.set("targetIndex", index);
    record.set("parent", RefPtr<GameScene>(this));
    record.set("createdAmount", amount);
    record.set("targetObjId", type);
    RefPtr<HuntTargetView> target = HuntTargetView::createWithParam(record);
    if (!target) return;
    base->addChild(target);
    // Depth follows height: a target lower on the screen gets a higher z and is drawn in front. At
    // y = 100 it gets -100 and covers one at y = 300 with -300.
    for (auto& child : childrenOf(base)) {
        if (auto* view = dynamic_cast<HuntTargetView*>(child.get()))
            view->setZOrder(static_cast<int>(-view->getBasePos().y));
    }
    if (save) {
        // The entry names what the target carries (the view keeps a damaged
        // level within its picture count), so that picking it removes it.
        Value list = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kActiveHuntTargetList, kKindList);
        list.push(huntEntry(target->getTargetObjId(), target->getCreatedAmount()));
        PelkaUtil::setValueToUserDefault(SettingsKeys::kActiveHuntTargetList, list, kKindList);
    }
}

// Removes one matching entry only, since several targets may share a material and an amount.
// Removing "1_2" from "1_2", "3_1", "1_2" leaves "3_1", "1_2", which still matches the targets on
// the field.
void GameScene::removeFromActiveList(const std::string& key, const std::string& entry) {
    Value list = PelkaUtil::getValueFromUserDetaul(key, kKindList);
    Value kept = Value::array();
    bool removed = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!removed && list.at(i).asString() == entry) {
            removed = true;
            continue;
        }
        kept.push(list.at(i));
    }
    PelkaUtil::setValueToUserDefault(key, kept, kKindList);
}

// --- hunting

void GameScene::onSomeMaterialPicked(int type, int amount) {
    // The stock is changed before the counter is redrawn, so that the redraw can pick up the new
    // number.
    PelkaGlobalData::addMaterialStock(type, amount);
    if (auto* icon = getObjectAs<MaterialTypeIcon>("materialIcon" + std::to_string(type))) {
        icon->reDraw();
        icon->flashEffect();
    }
}

void GameScene::execHitCheck(const engine::Touch& touch) {
    // While the product table is open or the card has evolved, touches must not collect anything
    // behind it.
    if (isSelectingProduct_ || isCharaEvolved_) return;
    PelkaGlobalData* data = PelkaGlobalData::sharedManager();
    engine::Vec2 gl = touch.getLocation();
    // Converts from screen to design units, in which hitRect is compared. With an offset of 20 and
    // both scales 2, a touch at (120, 200) becomes (50, 100).
    engine::Vec2 point{(gl.x - data->layoutOffset.x) / data->layoutScaleX, gl.y / data->layoutScaleY};
    for (auto& child : childrenOf(getObject("huntBaseView"))) {
        auto* target = dynamic_cast<HuntTargetView*>(child.get());
        // The search does not stop at the first hit, so one touch can pick several overlapping
        // targets.
        if (target && target->hitRect().containsPoint(point)) target->onPicked();
    }
}

void GameScene::onHuntTargetPicked(const Value& object) {
    auto* target = object.asObjectOf<HuntTargetView>();
    if (!target) return;
    onSomeMaterialPicked(target->getTargetObjId(), target->getCreatedAmount());
    // Uses the target's own type and amount, the same values createNewHuntTarget saved, so the
    // text matches its entry.
    removeFromActiveList(SettingsKeys::kActiveHuntTargetList,
                         huntEntry(target->getTargetObjId(), target->getCreatedAmount()));
    toRoot("onTutorialEvent", Value(3));
}

void GameScene::onHuntTargetDisappear(const Value& object) {
    auto* target = object.asObjectOf<HuntTargetView>();
    if (!target) return;
    // The parent's reference may be the last one, so the target is held until this function is
    // done with it.
    RefPtr<HuntTargetView> hold(target);
    int index = target->getTargetIndex();
    if (index > kHuntSlotCount - 1) {
        engine::log("suspect_overflow_2");
    } else if (index >= 0) {
        // The slot becomes free here and not when the target is picked, so nothing new takes the
        // place until the old target has gone.
        huntSlots_[size_t(index)] = 0;
    }
    target->removeFromParent();
}

void GameScene::onEnter() {
    BaseScene::onEnter();
    // The flag pairs registration with removal, so a repeated onEnter does not register the scene
    // twice.
    if (!touchRegistered_) {
        engine::Director::instance().touchDispatcher().addTargetedDelegate(this, 0, true);
        touchRegistered_ = true;
    }
}

void GameScene::onExit() {
    if (touchRegistered_) {
        engine::Director::instance().touchDispatcher().removeDelegate(this);
        touchRegistered_ = false;
    }
    BaseScene::onExit();
}

bool GameScene::onTouchBegan(engine::Touch& touch) {
    RefPtr<GameScene> hold(this);
    execHitCheck(touch);
    if (!isSelectingProduct_ && !isCharaEvolved_) {
        // 0 means that the card has no voice at all, and the general sound stands in. During the
        // cooldown the result is 1, so quick taps stay silent instead of falling back to it.
        if (playCharaVoice() == 0) PelkaSoundManager::playGlobalSoundDirectly("Sounds/se_tutorial.mp3");
    }
    return true;
}

// Checking during the move lets the player collect targets by swiping over them.
void GameScene::onTouchMoved(engine::Touch& touch) { execHitCheck(touch); }

void GameScene::onTouchEnded(engine::Touch& touch) { execHitCheck(touch); }

// --- feeding

void GameScene::execPutProduct(const Value& row) {
    RefPtr<GameScene> hold(this);
    // Checks everything that can refuse the product before it changes anything: the card's state,
    // the row's size and a free plate. After that the materials are taken, the plate is used up,
    // and the effect, the card and the sounds follow.
    if (isCharaEvolved_) return;
    if (!row.isArray() || row.size() < 8) {
        engine::log("execPutProduct: a product row needs 8 cells, this one has %d", int(row.size()));
        return;
    }
    CharaFeedView* plate = nullptr;
    // Searches from the last child backwards and skips plates that are fading out with a product
    // on them.
    auto plates = childrenOf(getObject("charaFeedBaseView"));
    for (auto it = plates.rbegin(); it != plates.rend() && !plate; ++it) {
        auto* candidate = dynamic_cast<CharaFeedView*>(it->get());
        if (candidate && candidate->isFree()) plate = candidate;
    }
    if (!plate) {
        toRoot("onDialogMsg", Value(13));
        PelkaSoundManager::playCancelButtonSound();
        return;
    }

    int productId = TextNumber::toInt(row.at(0).asString());
    // Cell 7 lists the costs by material, joined with "+". "2+0+1" takes 2 of material 1, nothing
    // of material 2 and 1 of material 3; parts after the fourth are ignored.
    Value amounts = PelkaUtil::splitString(row.at(7).asString(), "+");
    for (size_t i = 0; i < amounts.size() && i < 4; ++i) {
        int type = int(i) + 1;
        int v = TextNumber::toInt(amounts.at(i).asString());
        if (v == 0) continue;
        PelkaGlobalData::addMaterialStock(type, -v);
        if (auto* icon = getObjectAs<MaterialTypeIcon>("materialIcon" + std::to_string(type))) {
            icon->reDraw();
            icon->flashEffect();
        }
    }

    // Holds the plate across onPutProduct, which starts its removal, because its slot index is
    // read afterwards.
    RefPtr<CharaFeedView> used(plate);
    used->onPutProduct(productId);
    if (used->getTargetIndex() >= 0 && used->getTargetIndex() < kPlateSlotCount)
        plateSlots_[size_t(used->getTargetIndex())] = 0;
    // Must come after onPutProduct: the plate has to carry its product by then, or it would still
    // be counted as free.
    reSavePlateNumber();

    Value effectRecord = Value::dictionary();
    effectRecord.set("magicId", productId);
    if (RefPtr<MagicEffectBaseView> effect = MagicEffectBaseView::createWithParamParent(effectRecord, this))
        if (Node* base = getObject("effectBaseView")) base->addChild(effect);

    if (MainCharacterView* chara = getCharaView()) chara->execEatEvent(productId);

    static const char* const kProductSounds[] = {"Sounds/product/se_product_1.mp3", "Sounds/product/se_product_2.mp3",
                                                 "Sounds/product/se_product_3.mp3", "Sounds/product/se_product_4.mp3",
                                                 "Sounds/product/se_product_5.mp3"};
    int kind = TextNumber::toInt(row.at(4).asString());
    // Kinds 1 to 4 have their own sound and all others share the fifth: kind 3 plays se_product_3,
    // kinds 0 and 9 play se_product_5.
    PelkaSoundManager::playGlobalSoundDirectly(kProductSounds[kind >= 1 && kind <= 4 ? kind - 1 : 4]);
    playCharaVoice();
}

void GameScene::updateCharaExpInfo() {
    MainCharacterView* chara = getCharaView();
    auto* expBar = getObjectAs<ExpWindowView>("expBar");
    if (!chara || !expBar) return;
    // The experience is capped before subtracting, so the window stops at 0: a cap of 100 with 130
    // gained shows 0, not -30.
    expBar->updateLabel(chara->getExpCap() - std::min(chara->getExp(), chara->getExpCap()));
}

// Returns 0 only if there is no card or it has no voices. 1 means a voice was started or is held
// back by the cooldown, and onTouchBegan relies on that difference.
int GameScene::playCharaVoice() {
    MainCharacterView* chara = getCharaView();
    if (!chara || chara->getVoiceCount() == 0) return 0;
    if (voiceCooldown_ != 0) return 1;
    PelkaSoundManager* sound = PelkaSoundManager::sharedManager();
    // The previous voice ends: stopped, not paused, since a paused voice that is
    // never resumed would hold its sound channel until none is left.
    for (auto& id : voiceSoundIds_) {
        if (id != 0) sound->stopSound(id);
        id = 0;
    }
    // k counts from 0 while the voices are numbered from 1, hence k + 1 in the call below.
    int k = int(randomBelow(chara->getVoiceCount()));
    unsigned id = PelkaSoundManager::playCharaVoice(chara->getCharaId(), chara->getRareLv(), k + 1);
    // Voices beyond the number of slots share the last one. No earlier id is lost by this, since
    // the loop above has stopped and cleared them all.
    voiceSoundIds_[size_t(std::min(k, kVoiceSlotCount - 1))] = id;
    voiceCooldown_ = 1;
    return 1;
}

// Turns gained experience into money, adds it to the money display, and shows both amounts in a
// short-lived view on the prize layer.
void GameScene::onCharaExpGained(int gain) {
    int money = convertKcalToMoney(gain);
    if (auto* view = getObjectAs<CurrentMoneyView>("currentMoney")) view->addPrice(money);
    Value record = Value::dictionary();
    record.set("price", money);
    record.set("exp", gain);
    if (RefPtr<ObtainedMoneyExpView> prize = ObtainedMoneyExpView::createWithParam(record))
        if (Node* base = getObject("prizeBaseView")) base->addChild(prize);
    toRoot("onTutorialEvent", Value(9));
}

// --- plates for dia, feed button, evolution

void GameScene::onRecoverPlate() {
    // Slots, not plates on screen: an eaten plate fading out has freed its slot.
    if (std::count(plateSlots_.begin(), plateSlots_.end(), 0) == 0) {
        toRoot("onDialogMsg", Value(36));
        return;
    }
    Value record = Value::dictionary();
    record.set("confirmType", 1);
    RefPtr<UsePuchaseItemConfirmView> confirm = UsePuchaseItemConfirmView::createWithParamParent(record, this);
    // Returns before the tab bar is locked; no confirmation would be there to unlock it again.
    if (!confirm) return;
    if (Node* second = getObject("secondView")) second->addChild(confirm);
    toRoot("lockBottomTab", Value());
    onFullScreenEvent(true);
    // Raises the dia display to the level of the confirmation's layer. The cancel and exec events
    // of the confirmation put it back to kWidgetZ.
    if (Node* dia = getObject("currentPurchaseItem")) dia->setZOrder(kSecondViewZ);
}

// Fills the free slots and returns how many plates were made. The charge is one dia for the whole
// refill, whether one plate or all of them were missing.
int GameScene::onExecRecoverCD() {
    std::uint32_t now = nowSeconds();
    int created = 0;
    for (int i = 0; i < kPlateSlotCount; ++i) {
        if (plateSlots_[size_t(i)] != 0) continue;
        plateSlots_[size_t(i)] = 1;
        createNewPlate(i, now, true);
        ++created;
    }
    // The plate timer may have filled the last slot while the confirmation
    // was open: nothing is refilled then, and nothing is charged.
    if (created == 0) return 0;
    // Restarts the plate timer in memory and in the settings, so the next timed plate is a full
    // interval away.
    PelkaGlobalData::sharedManager()->lastProductFeedDate = now;
    storeTime(SettingsKeys::kLastProductFeedDate, now);
    if (auto* dia = getObjectAs<CurrentPurchaseItemView>("currentPurchaseItem")) dia->addValue(-1);
    return created;
}

void GameScene::onFeedButton() {
    PelkaSoundManager::playCommandButtonSound();
    // Until tutorial 6 is marked as read, the button answers with a message and changes no state.
    if (PelkaGlobalData::getTutorialState(6) == 0) {
        toRoot("onDialogMsg", Value(7));
        return;
    }
    toRoot("onTutorialEvent", Value(8));
    toRoot("lockBottomTab", Value());
    Value record = Value::dictionary();
    record.set("viewType", 0);
    if (RefPtr<ProductsSideTableView> table = ProductsSideTableView::createWithParamParent(record, this)) {
        if (Node* second = getObject("secondView")) second->addChild(table);
        // Starts 500 design units below its place and slides up in 0.15 seconds.
        table->setPosition(ViewHelper::getScalePos(0, -500));
        ViewHelper::viewMove(table, 0.15f, 0, 0);
    }
    // The disabled button and the flag stay until onCancelProductsSelect arrives, so a second
    // table cannot be opened and touches hunt nothing meanwhile.
    enableObject("feedButton", false);
    isSelectingProduct_ = true;
}

void GameScene::drawEvolveEvent() {
    // The evolution is started once per scene; a repeated event must not schedule a second scene
    // change.
    if (evolveStarted_) return;
    evolveStarted_ = true;
    isCharaEvolved_ = true;
    onFullScreenEvent(false);
    // Keeps input locked during the fade; onGotoEvolveScene releases it again.
    PelkaUtil::lockScreen();
    toRoot("lockBottomTab", Value());
    RefPtr<engine::Sprite> black = ViewHelper::createScreenShade(0);
    if (Node* second = getObject("secondView"); second && black) {
        second->addChild(black);
        ViewHelper::viewFade(black, 0.5f, true);
    }
    if (MainCharacterView* chara = getCharaView())
        PelkaSoundManager::loadCharaVoices(chara->getCharaId(), chara->getRareLv(), false);
    // One second leaves the half-second fade to black time to finish before the scene changes.
    scheduleOnce([this](float) { onGotoEvolveScene(); }, 1.0f, "onGotoEvolveScene");
}

void GameScene::onGotoEvolveScene() {
    // Changing the scene may release this one while the call is still running.
    RefPtr<GameScene> hold(this);
    // Unlocked before the root scene is looked up, so the screen does not stay locked when there
    // is none.
    PelkaUtil::unLockScreen();
    if (auto* root = dynamic_cast<RootScene*>(getRootScene())) {
        root->changeScene(kEvolutionSceneNumber);
    } else {
        engine::log("field: no root scene to change to the evolution scene");
    }
}

// --- share boost and review bonus

void GameScene::placeShareBoostIcon() {
    if (Node* icon = getObject("shareBoostIcon")) ViewHelper::setOrigin(icon, shareBoostIconPos_.x, shareBoostIconPos_.y);
}

// Starts and stops the boost icon and moves it. isShareBoostIconShown_ is both flag and frame
// counter: 0 is hidden, and 1 to 119 is the position in the bobbing cycle.
void GameScene::calcShareBoost() {
    if (PelkaGlobalData::pollingShareBoost()) {
        isShareBoostIconShown_ = 1;
        if (Node* icon = getObject("shareBoostIcon")) icon->setVisible(true);
        if (auto* money = getObjectAs<CurrentMoneyView>("currentMoney")) money->updatePrice();
    }
    if (PelkaGlobalData::sharedManager()->shareBoostStartTime == 0 && isShareBoostIconShown_ != 0) {
        if (Node* icon = getObject("shareBoostIcon")) icon->setVisible(false);
        isShareBoostIconShown_ = 0;
    }
    if (isShareBoostIconShown_ == 0) return;
    int f = ++isShareBoostIconShown_;
    // The cycle sinks for frames 2 to 59, which is 58 steps or 2.9 units, rests at 60 and rises
    // for 59 steps from 61 to 119. Setting the resting height here removes the one-step difference
    // and the rounding, which would otherwise add up with each cycle.
    if (f >= 120) {
        isShareBoostIconShown_ = 1;
        shareBoostIconPos_.y = kShareBoostIconRestY;
        placeShareBoostIcon();
        return;
    }
    if (f <= 59) {
        shareBoostIconPos_.y = float(double(shareBoostIconPos_.y) - 0.05);
    } else if (f >= 61) {
        shareBoostIconPos_.y = float(double(shareBoostIconPos_.y) + 0.05);
    }
    placeShareBoostIcon();
}

void GameScene::pollingReviewFlag() {
    if (!isReviewBonusPending_) return;
    // Cleared first, so the settings are read once per request and not in each frame. If the
    // payment below fails, the stored answer is still kReviewAgreed, and the next visit or return
    // to the app tries again.
    isReviewBonusPending_ = false;
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::kReviewFlag) != kReviewAgreed) return;
    // The bonus and the answered flag in one transaction: a kill in between
    // can neither lose the bonus nor pay it twice.
    engine::SettingsBatch answered;
    answered.setInt(SettingsKeys::kReviewFlag, kReviewBonusPaid);
    if (!PelkaGlobalData::addCurrentMoneyTogetherWith(kReviewBonus, answered)) return;
    if (auto* money = getObjectAs<CurrentMoneyView>("currentMoney")) money->updatePrice();
    toRoot("onDialogMsg", Value(26));
}

void GameScene::drawReviewDialog() {
    // Asks from player level 5 on, and only while the stored review flag is still 0.
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPlayerLv) > 4 &&
        PelkaUtil::getIntValueUserDefault(SettingsKeys::kReviewFlag) == 0)
        toRoot("onTutorialEvent", Value(kReviewTutorial));
}

void GameScene::onBackFromInActive() {
    BaseScene::onBackFromInActive();
    // The player may be coming back from the review page; the next frame's pollingReviewFlag then
    // pays the bonus.
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::kReviewFlag) == kReviewAgreed) isReviewBonusPending_ = true;
}

void GameScene::onFullScreenEvent(bool hide) {
    // Once the card has evolved, requests are ignored, so the widgets stay as they were set just
    // before the evolution began.
    if (!isCharaEvolved_) BaseScene::onFullScreenEvent(hide);
}

// --- events

void GameScene::eventFromView(const std::string& name, const Value& object) {
    // A handler may make the root scene let go of this scene, so it is held until the event has
    // been dealt with.
    RefPtr<GameScene> hold(this);
    if (name == "onHuntTargetPicked") {
        onHuntTargetPicked(object);
    } else if (name == "onHuntTargetDisappear") {
        onHuntTargetDisappear(object);
    } else if (name == "onTutorialEvent") {
        toRoot(name, object);
    } else if (name == "onTutorialDialogDoneWithYes") {
        // Other tutorials can also end with yes; only the review prompt opens the page and records
        // the answer.
        if (object.asInt() == kReviewTutorial) {
            PelkaGlobalData::setReviewBonusFlag(kReviewAgreed);
            PelkaWebView::execOpenURL(OutsideAddresses::reviewPageUrl());
        }
    } else if (name == "onCancelProductsSelect") {
        // Undoes the three things onFeedButton did: the disabled button, the locked tab bar and
        // the selection flag.
        enableObject("feedButton", true);
        toRoot("unLockBottomTab", Value());
        isSelectingProduct_ = false;
    } else if (name == "onProductsSideTableViewCellSelected") {
        execPutProduct(object);
        // Follows the feeding, so the window shows what the card still lacks after this product.
        updateCharaExpInfo();
    } else if (name == "onCharaFinishFeeding") {
    } else if (name == "onCharaEvolved") {
        toRoot("lockBottomTab", Value());
        // Has to come before the flag on the next line, because onFullScreenEvent does nothing
        // once isCharaEvolved_ is true.
        onFullScreenEvent(true);
        isCharaEvolved_ = true;
        drawEvolveEvent();
    } else if (name == "onDialogMsg") {
        toRoot(name, object);
    } else if (name == "onCharaExpGained") {
        onCharaExpGained(object.asInt());
    } else if (name == "onRecoverPlate") {
        onRecoverPlate();
    } else if (name == "onCancelUsePuchaseItemConfirmView") {
        toRoot("unLockBottomTab", Value());
        onFullScreenEvent(false);
        if (Node* dia = getObject("currentPurchaseItem")) dia->setZOrder(kWidgetZ);
    } else if (name == "onExecUsePuchaseItemConfirmView") {
        toRoot("unLockBottomTab", Value());
        if (Node* dia = getObject("currentPurchaseItem")) dia->setZOrder(kWidgetZ);
        // Only confirmation type 1, the one onRecoverPlate opens, refills plates. Message 37
        // follows a refill; 36 says that no slot was free any more, and then no dia was taken.
        if (object.asInt() == 1) toRoot("onDialogMsg", Value(onExecRecoverCD() > 0 ? 37 : 36));
    }
}

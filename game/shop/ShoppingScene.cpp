/*
 * Builds the shop screen, opens a dialog for a tapped button and applies what the dialogs report.
 * Results come back by name through eventFromView, which passes them to the purchase methods;
 * these write the stored state, change the balances through addHearts and addDia and ask the root
 * scene for a message. Children are registered under names, and later steps find them by those
 * names. Opening a dialog locks the root's bottom tab, so each way of leaving one has to send the
 * matching unlock.
 */
#include "shop/ShoppingScene.h"

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/MaterialTypeIcon.h"
#include "field/SNSShareButtonView.h"
#include "field/UsePuchaseItemConfirmView.h"
#include "shop/MagicListTableView.h"
#include "shop/PurchaseDiaView.h"
#include "shop/PurchaseHeartView.h"
#include "shop/PurchaseMaterialView.h"
#include "shop/ShoppingPurchaseView.h"
#include "ui/AlphaLayer.h"
#include "ui/CurrentMoneyView.h"
#include "ui/CurrentPurchaseItemView.h"
#include "ui/RootScene.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr const char* kCheerSound = "Sounds/se_cheer.mp3";
constexpr const char* kCancelSound = "Sounds/se_cancel.mp3";
// These message numbers go to the root scene as the object of "onDialogMsg".
constexpr int kLevelBoughtMessage = 19;
constexpr int kScoreBoughtMessage = 20;
constexpr int kNotEnoughHeartsMessage = 23;
constexpr int kHeartsBoughtMessage = 29;
constexpr int kAllScoresBoughtMessage = 38;
constexpr int kSpecialItemBoughtMessage = 40;
constexpr int kMaterialsBoughtMessage = 42;
constexpr int kStockFullMessage = 45;
constexpr int kShareTutorialRow = 24;
// Sent as "confirmType" when the confirmation opens and compared again when it reports back, so
// both directions must use the same numbers.
constexpr int kConfirmTypeAllScores = 2;
constexpr int kConfirmTypeSpecialItem = 3;
// Has to agree with ShoppingPurchaseView::kMaxLevel: if the dialog offered a higher level,
// purchaseLevel would ignore the purchase.
constexpr int kMaxMaterialLevel = 10;

// Right of the material button, not over its caption.
constexpr float kMaterialIconPositions[4][2] = {{240, 184}, {272, 184}, {240, 164}, {272, 164}};
// The buttons lockInputButtons switches. The names must match those given to addImageButton letter
// for letter, "mateiralButton" included, and a new button stays active during a lock until it is
// listed here.
const char* const kButtonNames[] = {"specialButton", "bookButton", "diaButton", "heartButton", "mateiralButton",
                                    "button1",       "button2",    "button3",   "button4"};

bool isMaterialType(int t) { return t >= 1 && t <= PelkaGlobalData::kMaterialTypeCount; }

std::uint32_t now() { return static_cast<std::uint32_t>(engine::Clock::instance().now()); }

void playSound(const char* path) { PelkaSoundManager::sharedManager()->playSound(path); }

float screenHeight(float h) { return PelkaUtil::convert480HeightToScreenHeight(h); }
}  // namespace

// Gives null when the base scene or this scene fails to initialise.
RefPtr<ShoppingScene> ShoppingScene::createWithRoot(BaseScene* rootScene) {
    RefPtr<ShoppingScene> scene(new ShoppingScene());
    return scene->initWithParent(rootScene) ? scene : nullptr;
}

// Creates a button, places it and registers it under its name for later locking or fading. If the
// image button cannot be made, nothing is added or registered.
void ShoppingScene::addImageButton(const std::string& name, const std::string& path, float x, float y, int tag,
                                   std::function<void(engine::Node*)> onTap) {
    RefPtr<engine::Menu> button = ViewHelper::createImageButtonAsSingleWithTag(path, std::move(onTap), tag);
    if (!button) return;
    button->setTag(tag);
    ViewHelper::setOrigin(button, x, y);
    addChild(button);
    addObject(name, button);
}

bool ShoppingScene::initWithParent(BaseScene* rootScene) {
    if (!BaseScene::initWithParent(rootScene)) return false;

    createScreenBackdrop("Images/shopping/shopping_bg.jpg", true);
    // The tag carries the material type to onButton. Buttons are 75 apart, so type 3 stands at x =
    // 50 + 75 * 2 = 200.
    for (int t = 1; t <= PelkaGlobalData::kMaterialTypeCount; ++t) {
        addImageButton("button" + std::to_string(t), "Images/shopping/shopping_" + std::to_string(t) + ".png",
                       50 + 75.0f * (t - 1), 300, t, [this](engine::Node* sender) { onButton(sender); });
    }
    addImageButton("bookButton", "Images/shopping/music_buy_button.png", 265, 480, -1,
                   [this](engine::Node*) { onBook(); });
    // The special item is sold once: its button is built only while its entry is 0, and the
    // purchase writes 1 there.
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, kSpecialItemId)) == 0)
        // Below the currency displays, left of the share button.
        addImageButton("specialButton", "Images/shopping/special_item_button.png", 60, 452.5f, -1,
                       [this](engine::Node*) { onSpecial(); });
    // The dia and heart buttons sit below the share button, not under it.
    addImageButton("diaButton", "Images/shopping/daiya_buy_button.png", 90, 357, -1,
                   [this](engine::Node*) { onPurchaseItem(); });
    addImageButton("heartButton", "Images/shopping/heart_buy_button.png", 240, 357, -1,
                   [this](engine::Node*) { onPurchaseMoney(); });
    addImageButton("mateiralButton", "Images/shopping/material_buy_button.png", 160, 220, -1,
                   [this](engine::Node*) { onPurchaseMaterial(); });

    // Each type needs its own row in kMaterialIconPositions, so a larger type count needs more
    // rows there too.
    for (int t = 1; t <= PelkaGlobalData::kMaterialTypeCount; ++t) {
        RefPtr<MaterialTypeIcon> icon = MaterialTypeIcon::create(t, MaterialTypeIcon::kIconTypeShop);
        if (!icon) continue;
        ViewHelper::setOrigin(icon, kMaterialIconPositions[t - 1][0], kMaterialIconPositions[t - 1][1]);
        addChild(icon);
        addObject("materialIcon" + std::to_string(t), icon);
    }
    // Finds the icons by their registered names, so it has to follow the loop that registers them.
    reDrawMaterialIcons();

    // A damaged card record gives card 0 of class 0; the share button copes.
    Value chara = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaState, PelkaUtil::kValueKindRecord);
    Value shareRecord = Value::dictionary();
    shareRecord.set("charaId", chara.get("charaId").asInt());
    shareRecord.set("rareLv", chara.get("rareLv").asInt());
    shareRecord.set("buttonType", 1);
    if (RefPtr<SNSShareButtonView> share = SNSShareButtonView::createWithParamParent(shareRecord, this)) {
        ViewHelper::setOrigin(share, 115, 445);
        addChild(share);
        addObject("shareButton", share);
    }

    // addHearts looks for this display by the name "currentMoney" and addDia for the next one by
    // "currentPurchaseItem".
    if (RefPtr<CurrentMoneyView> money = CurrentMoneyView::create()) {
        ViewHelper::setOrigin(money, -20, screenHeight(480));
        addChild(money);
        addObject("currentMoney", money);
    }
    if (RefPtr<CurrentPurchaseItemView> dia = CurrentPurchaseItemView::create()) {
        ViewHelper::setOrigin(dia, -20, screenHeight(480) - 20);
        addChild(dia);
        addObject("currentPurchaseItem", dia);
    }
    RefPtr<AlphaLayer> secondView = AlphaLayer::create();
    addChild(secondView);
    addObject("secondView", secondView);

    // Event 27 is sent only when tutorial states 11 and 12 are both non-zero, and ahead of event
    // 12, which is sent on every build.
    if (PelkaGlobalData::getTutorialState(12) != 0 && PelkaGlobalData::getTutorialState(11) != 0)
        tellRoot("onTutorialEvent", Value(27));
    tellRoot("onTutorialEvent", Value(12));

    schedule([this](float dt) { mainLoop(dt); }, 0, "mainLoop");
    return true;
}

void ShoppingScene::mainLoop(float) {}

// Null when the root is some other kind of BaseScene, so callers test the result.
RootScene* ShoppingScene::rootScene() const { return dynamic_cast<RootScene*>(getRootScene()); }

// The test against this matters when the scene is its own root: "onDialogMsg" would come back
// through eventFromView to showDialogMessage and loop without end.
void ShoppingScene::tellRoot(const std::string& name, const Value& object) {
    if (BaseScene* root = getRootScene(); root && root != this) root->eventFromView(name, object);
}

void ShoppingScene::showDialogMessage(int number) { tellRoot("onDialogMsg", Value(number)); }

void ShoppingScene::drawPurchaseDialogMessage() { showDialogMessage(kLevelBoughtMessage); }

// A negative amount is a charge. The change goes either through the display or straight to the
// global data, not to both, so it is applied once even if the display could not be created.
void ShoppingScene::addHearts(int amount) {
    if (auto* money = getObjectAs<CurrentMoneyView>("currentMoney"))
        money->addPrice(amount);
    else
        PelkaGlobalData::addCurrentMoney(amount);
}

void ShoppingScene::addDia(int amount) {
    if (auto* dia = getObjectAs<CurrentPurchaseItemView>("currentPurchaseItem"))
        dia->addValue(amount);
    else
        PelkaGlobalData::addPurchaseItemValue(amount);
}

// --- opening the dialogs

void ShoppingScene::onButton(engine::Node* node) {
    // The sender's tag is the material type set in initWithParent.
    if (node) onPurchaseSelected(node->getTag());
}

// Rejects a bad type before the bottom tab is locked, because no dialog would open to unlock it
// again.
void ShoppingScene::onPurchaseSelected(int materialType) {
    if (!isMaterialType(materialType)) {
        engine::log("shop: no material type %d", materialType);
        return;
    }
    Value record = Value::dictionary();
    record.set("objId", materialType);
    PelkaSoundManager::playCommandButtonSound();
    tellRoot("lockBottomTab");
    openDialog(ShoppingPurchaseView::createWithParamParent(record, this), nullptr);
}

void ShoppingScene::onPurchaseItem() {
    PelkaSoundManager::playCommandButtonSound();
    tellRoot("lockBottomTab");
    // The store is also the root's purchase event receiver while it is open;
    // "onClosePurchaseDiaView" clears that registration.
    RefPtr<PurchaseDiaView> store = PurchaseDiaView::createWithParamParent(Value(), this);
    openDialog(store, store.get());
}

void ShoppingScene::onPurchaseMoney() {
    PelkaSoundManager::playCommandButtonSound();
    tellRoot("lockBottomTab");
    // No receiver is registered: a choice made here comes back as "onPurchaseHeartByDia".
    openDialog(PurchaseHeartView::createWithParamParent(Value(), this), nullptr);
}

void ShoppingScene::onPurchaseMaterial() {
    PelkaSoundManager::playCommandButtonSound();
    tellRoot("lockBottomTab");
    openDialog(PurchaseMaterialView::createWithParamParent(Value(), this), nullptr);
}

// Adds the dialog, fades it in and switches to full-screen mode. The callers have already played
// the sound and locked the tab.
void ShoppingScene::openDialog(const RefPtr<engine::Node>& dialog, PelkaCallBack* purchaseEventReceiver) {
    if (!dialog) return;
    addChild(dialog);
    if (purchaseEventReceiver) {
        if (RootScene* root = rootScene()) root->setPurchaseEventCallBackForChild(purchaseEventReceiver);
    }
    // Set to 0 before the fade starts, or the dialog would be visible at full strength first.
    dialog->setOpacity(0);
    ViewHelper::viewFade(dialog, 0.2f, true);
    // Shifts the dialog by the difference between the converted height and 300: if 300 converts to
    // 344, it is placed at 44.
    ViewHelper::setOrigin(dialog, 0, screenHeight(300) - 300);
    bringCurrencyDisplaysToFront();
    onFullScreenEvent(true);
}

// Relies on setZOrder putting a node after its siblings of equal order. Dialogs are added at the
// default order, so this must run after they are added for the balances to stay on top.
void ShoppingScene::bringCurrencyDisplaysToFront() {
    for (const char* name : {"currentMoney", "currentPurchaseItem"})
        if (engine::Node* display = getObject(name)) display->setZOrder(0);
}

void ShoppingScene::onBook() {
    PelkaSoundManager::playCommandButtonSound();
    tellRoot("lockBottomTab");
    // Unlike openDialog, the book also switches off the scene's own buttons;
    // "onCloseMagicListView" switches them on again.
    lockInputButtons(false);
    RefPtr<MagicListTableView> book = MagicListTableView::createWithParamParent(Value(), this);
    if (book) {
        // The tag lets onExecPurchaseAllRecipe find the open book and refresh its list.
        addChild(book, 0, kMagicListTag);
        // Placed by its top-left corner like the other views.
        book->ignoreAnchorPointForPosition(false);
        ViewHelper::setOrigin(book, 0, screenHeight(480));
    }
    bringCurrencyDisplaysToFront();
    onFullScreenEvent(true);
}

void ShoppingScene::onSpecial() {
    // Tested again because the button is enabled and still fading out just after the purchase, so
    // it could be tapped a second time.
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, kSpecialItemId)) != 0)
        return;
    PelkaSoundManager::playCommandButtonSound();
    tellRoot("lockBottomTab");
    lockInputButtons(false);
    // Takes the same route as a purchase event from the book: id 101 leads to openDiaConfirmation.
    eventFromView("onPurchasedMagicBook", Value(kSpecialItemId));
}

void ShoppingScene::lockInputButtons(bool enabled) {
    // The share button has its own enabling method, so it is not in kButtonNames.
    if (auto* share = getObjectAs<SNSShareButtonView>("shareButton")) share->enableShareButton(enabled);
    for (const char* name : kButtonNames) enableObject(name, enabled);
}

void ShoppingScene::reDrawMaterialIcons() {
    for (int t = 1; t <= PelkaGlobalData::kMaterialTypeCount; ++t)
        if (auto* icon = getObjectAs<MaterialTypeIcon>("materialIcon" + std::to_string(t))) icon->reDraw();
}

void ShoppingScene::openDiaConfirmation(int id) {
    Value record = Value::dictionary();
    // Id 100 gives confirm type 2; the only other id passed in, 101, gives type 3.
    record.set("confirmType", id == kAllScoresId ? kConfirmTypeAllScores : kConfirmTypeSpecialItem);
    if (RefPtr<UsePuchaseItemConfirmView> confirm = UsePuchaseItemConfirmView::createWithParamParent(record, this))
        addChild(confirm);
    bringCurrencyDisplaysToFront();
}

// --- applying the purchases

void ShoppingScene::purchaseScore(int productId) {
    // A null row means the id is unknown, and nothing is charged or stored. The price is text in
    // column 5 of the row.
    Value row = PelkaGlobalData::getProductInfoFromId(productId);
    if (row.isNull()) {
        engine::log("shop: no product %d to buy the score of", productId);
        return;
    }
    int price = TextNumber::toInt(row.at(5).asString());
    // A balance equal to the price is enough. When it is short, only the sound and the message
    // follow.
    if (PelkaGlobalData::getCurrentMoney() >= price) {
        // The purchase is recorded as a time stamp in text form under the product's own key.
        PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, productId),
                                         Value(TextNumber::fromUnsigned(now())), PelkaUtil::kValueKindString);
        addHearts(-price);
        showDialogMessage(kScoreBoughtMessage);
        playSound(kCheerSound);
    } else {
        playSound(kCancelSound);
        showDialogMessage(kNotEnoughHeartsMessage);
    }
}

// The caller must have checked the type, since type - 1 indexes both the settings key and the
// array in memory. Both get the same value so that they agree: at time 1000090 the born date is
// 1000000.
void ShoppingScene::writeBornDate(int materialType) {
    std::uint32_t born = now() - kBornDateLead;
    PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, materialType - 1),
                                     Value(TextNumber::fromUnsigned(born)), PelkaUtil::kValueKindString);
    PelkaGlobalData::sharedManager()->lastHuntTargetBornDates[size_t(materialType - 1)] = born;
}

// The object is [type, price] as sent by ShoppingPurchaseView. The level is read afresh, while the
// price is the one the player was shown.
void ShoppingScene::purchaseLevel(const Value& object) {
    int t = object.at(0).asInt();
    int price = object.at(1).asInt();
    if (!isMaterialType(t)) {
        engine::log("shop: level-up of material type %d ignored", t);
        return;
    }
    int old = PelkaGlobalData::checkArchive(t);
    // A negative level counts as 0, as in the dialog, so the purchase leads to level 1.
    if (old < 0) old = 0;
    if (old >= kMaxMaterialLevel) {
        engine::log("shop: material type %d is already at level %d; level-up ignored", t, old);
        return;
    }
    PelkaGlobalData::setArchive(t, old + 1);
    addHearts(-price);
    // The dialog sends this event before it closes itself in the same call, so the message waits
    // for a later tick.
    scheduleOnce([this](float) { drawPurchaseDialogMessage(); }, 0.001f, "drawPurchaseDialogMessage");
    // Only the first level sets a born date; later levels keep the existing one.
    if (old == 0) writeBornDate(t);
    playSound(kCheerSound);
}

// The object is [type, payment], where a non-zero payment means dia: [2, 1] buys 30 units of type
// 2 for 1 dia, [2, 0] buys them for 15000 hearts.
void ShoppingScene::purchaseMaterial(const Value& object) {
    int t = object.at(0).asInt();
    if (!isMaterialType(t)) {
        engine::log("shop: material purchase of type %d ignored", t);
        return;
    }
    if (PelkaGlobalData::getMaterialStock(t) >= PelkaGlobalData::kMaterialStockMax) {
        // The stock is at its cap: the units would be lost, so nothing is charged.
        engine::log("shop: material %d is at its cap; purchase refused", t);
        showDialogMessage(kStockFullMessage);
        return;
    }
    PelkaGlobalData::addMaterialStock(t, kMaterialUnits);
    if (object.at(1).asInt() != 0)
        addDia(-kMaterialDiaPrice);
    else
        addHearts(-kMaterialHeartPrice);
    playSound(kCheerSound);
    showDialogMessage(kMaterialsBoughtMessage);
    // Comes after the stock is written so that the icons are redrawn from the new amount.
    reDrawMaterialIcons();
}

// Offers are numbered from 1, so offer 3 uses index 2 of both lists.
void ShoppingScene::purchaseHeartsWithDia(const Value& object) {
    int offer = object.at(0).asInt();
    Value offers = PelkaGlobalData::getHeartPuchaseByDiaInfo();
    const Value& hearts = offers.get("heartList");
    const Value& costs = offers.get("itemList");
    // Both lists are checked because both are indexed below; an offer with hearts but no cost is
    // refused before either balance changes.
    if (offer < 1 || offer > int(hearts.size()) || offer > int(costs.size())) {
        engine::log("shop: no heart offer %d", offer);
        return;
    }
    addHearts(hearts.at(size_t(offer - 1)).asInt());
    addDia(-costs.at(size_t(offer - 1)).asInt());
    showDialogMessage(kHeartsBoughtMessage);
    playSound(kCheerSound);
}

void ShoppingScene::writeAllScores(std::uint32_t when) {
    // One stamp serves all rows, so the scores share the same purchase and discovery time.
    Value stamp(TextNumber::fromUnsigned(when));
    for (const Value& row : *PelkaGlobalData::getProductInfoArray().asArray()) {
        int id = TextNumber::toInt(row.at(0).asString());
        PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id), stamp,
                                         PelkaUtil::kValueKindString);
        PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundRecipeHintList, id), stamp,
                                         PelkaUtil::kValueKindString);
    }
}

void ShoppingScene::onExecPurchaseAllRecipe() {
    // Existing stamps are overwritten too, including those of scores bought singly before.
    writeAllScores(now() + 1);
    // The scores must be stored before the open book rebuilds its sorted list. With no book open
    // the cast gives null and this step is skipped.
    if (auto* book = dynamic_cast<MagicListTableView*>(getChildByTag(kMagicListTag))) book->onDrawIdSortListForcely();
    addDia(-kAllScoresDia);
    PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, kAllScoresId), Value(1),
                                     PelkaUtil::kValueKindInteger);
}

// Grants all scores and raises every material to level 10, with a new born date even for materials
// already owned.
void ShoppingScene::onExecPurchaseAllRecipeAndMaterial() {
    writeAllScores(now() + 1);
    for (int t = 1; t <= PelkaGlobalData::kMaterialTypeCount; ++t) {
        PelkaGlobalData::setArchive(t, kMaxMaterialLevel);
        writeBornDate(t);
    }
    addDia(-kSpecialItemDia);
    PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, kSpecialItemId), Value(1),
                                     PelkaUtil::kValueKindInteger);
    // The special item includes the scores, so the all-scores product is marked as bought as well.
    PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, kAllScoresId), Value(1),
                                     PelkaUtil::kValueKindInteger);
    // Undoes the locks of onSpecial. The all-scores purchase has no such step, because closing the
    // book does it.
    tellRoot("unLockBottomTab");
    lockInputButtons(true);
    if (engine::Node* special = getObject("specialButton")) ViewHelper::viewFade(special, 0.2f, false);
}

// --- events of the dialogs

void ShoppingScene::onDialogClosed(const Value& object) {
    tellRoot("unLockBottomTab");
    // Only a close without an object, meaning a cancel, ends full-screen mode here. After a
    // purchase the object is 1 and the mode is left as it is.
    if (object.isNull()) onFullScreenEvent(false);
}

void ShoppingScene::eventFromView(const std::string& name, const Value& object) {
    // A handler may make the root let go of this scene, so it is kept alive until the event is
    // finished.
    RefPtr<ShoppingScene> hold(this);
    if (name == "onCloseShoppingPurchaseView" || name == "onClosePurchaseHeartView" ||
        name == "onClosePurchaseMaterialView") {
        onDialogClosed(object);
    } else if (name == "onClosePurchaseDiaView") {
        tellRoot("unLockBottomTab");
        // The root was given a plain pointer to the store, so it is cleared when the store closes.
        if (RootScene* root = rootScene()) root->setPurchaseEventCallBackForChild(nullptr);
        onFullScreenEvent(false);
        tellRoot("updatePurchaseItemInfo");
    } else if (name == "onCloseMagicListView") {
        tellRoot("unLockBottomTab");
        lockInputButtons(true);
        onFullScreenEvent(false);
    } else if (name == "onPurchased") {
        purchaseLevel(object);
    } else if (name == "onDialogMsg") {
        showDialogMessage(object.asInt());
    } else if (name == "onPurchasedMagicBook") {
        int id = object.asInt();
        // Ids 100 and 101 cost dia and are confirmed first; any other id is a product whose score
        // is bought with hearts at once.
        if (id == kAllScoresId || id == kSpecialItemId)
            openDiaConfirmation(id);
        else
            purchaseScore(id);
    } else if (name == "onTutorialEvent") {
        tellRoot("onTutorialEvent", object);
    } else if (name == "onTutorialDialogDone") {
        // When tutorial row 24 is finished, the share button is pressed on the player's behalf.
        if (object.asInt() == kShareTutorialRow)
            if (auto* share = getObjectAs<SNSShareButtonView>("shareButton")) share->onButton();
    } else if (name == "onPurchaseHeartByDia") {
        purchaseHeartsWithDia(object);
    } else if (name == "onPurchaseDiaByCash") {
        // Only refreshes the display; no dia are added here.
        if (auto* dia = getObjectAs<CurrentPurchaseItemView>("currentPurchaseItem")) dia->updateValue();
    } else if (name == "onCancelUsePuchaseItemConfirmView") {
        // Cancelling the special item leaves no dialog open, so the locks end here. The all-scores
        // question keeps them until the book closes.
        if (object.asInt() == kConfirmTypeSpecialItem) {
            tellRoot("unLockBottomTab");
            lockInputButtons(true);
        }
    } else if (name == "onExecUsePuchaseItemConfirmView") {
        int type = object.asInt();
        // The purchase is applied first and its message shown afterwards; other types do nothing.
        if (type == kConfirmTypeAllScores) {
            onExecPurchaseAllRecipe();
            showDialogMessage(kAllScoresBoughtMessage);
        } else if (type == kConfirmTypeSpecialItem) {
            onExecPurchaseAllRecipeAndMaterial();
            showDialogMessage(kSpecialItemBoughtMessage);
        }
    } else if (name == "onPurchaseMaterial") {
        purchaseMaterial(object);
    }
}

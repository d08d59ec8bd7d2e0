/*
 * Turns a gacha level into a fixed offer, builds one payment row for each currency the offer
 * accepts, and keeps those rows in step with the player's balances. Child nodes are found again by
 * tag instead of being held in fields, so the getters and reDrawUseButtonInfo depend on the tags
 * given while building. A tap on a pay button reaches onPay, which checks the balance again,
 * reports the choice to the listener and then closes; the price itself is not deducted here. The
 * dia store opens as a child with this view as its listener, and its events return through
 * eventFromView, which refreshes the rows.
 */
#include "evolution/EvolveGachaConfirmView.h"

#include <cstdio>

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "shop/PurchaseDiaView.h"
#include "ui/CurrencyWatch.h"
#include "ui/RootScene.h"
#include "ui/ViewHelper.h"

using engine::Node;
using engine::RefPtr;
using engine::Value;

namespace {

constexpr const char* kScoreFont = "app_fonts/score_font.fnt";
constexpr const char* kWindowPicture = "Images/util/obj_detail_window.png";
constexpr const char* kPayButtonPicture = "Images/evolve/evolve_gacha_button4.png";
constexpr const char* kNotEnoughPicture = "Images/evolve/evolve_gacha_button_not_enough.png";
constexpr const char* kSeparatorPicture = "Images/util/common_separete_line.png";
constexpr const char* kCancelPicture = "Images/util/button_tape/tape_button_cancel.png";
constexpr const char* kDiaStorePicture = "Images/shopping/daiya_buy_button.png";
constexpr const char* kCancelSound = "Sounds/se_cancel.mp3";
// Indexed by row, so the order must stay money first, dia second, as in addRow.
constexpr const char* kRowIcons[] = {"Images/common/common_money_icon.png", "Images/common/common_purchase_icon.png"};

std::string systemMessage(int number) {
    return ExternalShareManager::sharedManager()->getSystemMessageText(number, Value::array()).asString();
}

// Null when there is no root scene or it is of another type; callers test the result before using
// it.
RootScene* rootScene() { return dynamic_cast<RootScene*>(PelkaGlobalData::sharedManager()->getRootScene()); }

}  // namespace

const EvolveGachaConfirmView::GachaOffer& EvolveGachaConfirmView::offerOf(int gachaLv) {
    // Columns follow GachaOffer: money price, dia price, title message, note message. Entry i
    // belongs to level i + 1, and the third level has no money price.
    static const GachaOffer kOffers[] = {
        {15000, 1, 14, 20},
        {100000, 5, 15, 21},
        {kNotOffered, 20, 16, 22},
    };
    // Keeps the index inside the table: level 7, for example, gets the first entry and so costs
    // 15000 money or 1 dia.
    if (gachaLv < 1 || gachaLv > 3) gachaLv = 1;
    return kOffers[gachaLv - 1];
}

// Any pay type other than kPayByMoney is read as dia; priceOf splits the types the same way, so a
// balance and a price for one type can be compared.
int EvolveGachaConfirmView::playerAmount(int payType) {
    return payType == kPayByMoney ? PelkaGlobalData::getCurrentMoney() : PelkaGlobalData::getCurrentPurchaseItemValue();
}

// Can return kNotOffered, which is -1. Test for it before comparing with a balance, because even a
// balance of 0 is not below -1.
int EvolveGachaConfirmView::priceOf(int gachaLv, int payType) {
    const GachaOffer& offer = offerOf(gachaLv);
    return payType == kPayByMoney ? offer.moneyPrice : offer.diaPrice;
}

RefPtr<EvolveGachaConfirmView> EvolveGachaConfirmView::createWithParamParent(const Value& record,
                                                                            PelkaCallBack* listener) {
    RefPtr<EvolveGachaConfirmView> view(new EvolveGachaConfirmView());
    return view->initWithParamParent(record, listener) ? view : nullptr;
}

bool EvolveGachaConfirmView::initWithParamParent(const Value& record, PelkaCallBack* listener) {
    if (!initModal()) return false;
    listener_ = listener;
    gachaLv_ = record.get("gachaLv").asInt(1);
    if (gachaLv_ < 1 || gachaLv_ > 3) {
        // Logged before the field is corrected, so the message shows the level that was received.
        engine::log("EvolveGachaConfirmView: gacha level %d is not 1 to 3; using 1", gachaLv_);
        gachaLv_ = 1;
    }
    const GachaOffer& offer = offerOf(gachaLv_);

    // Centre height of the window. It is a field because reDrawUseButtonInfo places the bottom
    // buttons relative to it again later.
    y0_ = int(PelkaUtil::convert480HeightToScreenHeight(270));
    int rowY = int(PelkaUtil::convert480HeightToScreenHeight(275));

    setAnchorPoint({0, 1});
    if (RefPtr<engine::Sprite> paper = ViewHelper::createCommonBgPaper()) addChild(paper);
    RefPtr<engine::Sprite> window = engine::Sprite::create(kWindowPicture);
    window->setOpacity(200);
    ViewHelper::setScale(window, 400, 250);
    ViewHelper::setCenterAsHalfAnchor(window, 160, y0_);
    addChild(window);

    RefPtr<engine::LabelBMFont> title =
        ViewHelper::createBMLabel(systemMessage(offer.titleMessage), kScoreFont, engine::Color3B::white(), 1.4f);
    ViewHelper::setCenterAsHalfAnchor(title, 160, y0_ + 90);
    addChild(title);

    RefPtr<engine::LabelTTF> note =
        ViewHelper::createTextLabel(systemMessage(offer.noteMessage), 1, engine::Color3B{255, 200, 200}, 12);
    note->setHorizontalAlignment(engine::TextAlignment::Left);
    note->setAnchorPoint({0.5f, 1});
    ViewHelper::setOriginWithOutAnchor(note, 160, y0_ + 70);
    addChild(note);

    // rowY is passed by reference as a cursor that moves down after each row. At level 1 the dia
    // row sits 65 units below the money row; at level 3 the missing money row moves it by 28 only.
    addRow(0, offer.moneyPrice, rowY);
    addRow(1, offer.diaPrice, rowY);

    RefPtr<engine::Menu> cancel = ViewHelper::createImageButtonAsSingle(kCancelPicture, [this](Node*) { onCancel(); });
    addChild(cancel, 0, kCancelButtonTag);
    RefPtr<engine::Menu> store = ViewHelper::createImageButtonAsSingle(kDiaStorePicture, [this](Node*) { onDiaStore(); });
    addChild(store, 0, kDiaStoreButtonTag);

    // Must follow the creation of the rows and both bottom buttons: the cancel and store buttons
    // are used there without a null check.
    reDrawUseButtonInfo();
    // Dia may arrive while the dialog is open from anywhere (a purchase the
    // root scene settled after its store closed): the rows follow them.
    CurrencyWatch::follow(this, [this] { reDrawUseButtonInfo(); });
    return true;
}

void EvolveGachaConfirmView::addRow(int row, int price, int& rowY) {
    // A row that is not offered gets no children, so its getters return null and
    // reDrawUseButtonInfo passes over it.
    if (price == kNotOffered) {
        rowY -= 28;
        return;
    }
    const float d = row == 0 ? 0 : 30;
    // Row 0 is pay type 1 and row 1 is pay type 2. The getters rely on this when they compute a
    // tag as base + payType - 1.
    const int payType = row == 0 ? kPayByMoney : kPayByDia;

    RefPtr<engine::Sprite> icon = engine::Sprite::create(kRowIcons[row]);
    ViewHelper::setScale(icon, 30, 30);
    ViewHelper::setOrigin(icon, d + 30, rowY);
    addChild(icon);

    char text[64];
    std::snprintf(text, sizeof text, "%d個を消費して", price);
    RefPtr<engine::LabelBMFont> label = ViewHelper::createBMLabel(text, kScoreFont, engine::Color3B::white(), 1.2f);
    ViewHelper::setOrigin(label, d + 60, rowY - 5);
    addChild(label);

    // payType is captured by value because the callback runs long after this function has
    // returned.
    RefPtr<engine::Menu> pay = ViewHelper::createImageButtonAsSingleWithTag(
        kPayButtonPicture, [this, payType](Node*) { onPay(payType); }, payType);
    ViewHelper::setScale(pay, 100, 50);
    ViewHelper::setOrigin(pay, 265, rowY + 33);
    addChild(pay, 0, kPayButtonTag + row);

    // Created for both outcomes; reDrawUseButtonInfo decides whether it shows.
    RefPtr<engine::Sprite> notEnough = engine::Sprite::create(kNotEnoughPicture);
    ViewHelper::setScale(notEnough, 100, 50);
    ViewHelper::setOrigin(notEnough, 215, rowY + 10);
    addChild(notEnough, 0, kNotEnoughTag + row);

    if (row == 0) {
        RefPtr<engine::Sprite> separator = engine::Sprite::create(kSeparatorPicture);
        ViewHelper::setScale(separator, 320, 10);
        ViewHelper::setOrigin(separator, 0, rowY - 45);
        addChild(separator);
    }
    rowY -= 65;
}

engine::Menu* EvolveGachaConfirmView::getPayButton(int payType) const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kPayButtonTag + payType - 1));
}
Node* EvolveGachaConfirmView::getNotEnoughPicture(int payType) const {
    return getChildByTag(kNotEnoughTag + payType - 1);
}
engine::Menu* EvolveGachaConfirmView::getCancelButton() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kCancelButtonTag));
}
engine::Menu* EvolveGachaConfirmView::getDiaStoreButton() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kDiaStoreButtonTag));
}

// Compares each offered row's price with the current balance and sets the button and picture to
// opposite states. It can be called repeatedly, since it derives everything from the balances and
// keeps no state of its own.
void EvolveGachaConfirmView::reDrawUseButtonInfo() {
    bool diaShort = false;
    for (int payType : {kPayByMoney, kPayByDia}) {
        engine::Menu* pay = getPayButton(payType);
        Node* notEnough = getNotEnoughPicture(payType);
        if (!pay || !notEnough) continue;
        // Strictly less, so the exact amount is enough: 5 dia pay for level 2, 4 do not.
        bool isShort = playerAmount(payType) < priceOf(gachaLv_, payType);
        pay->setEnabled(!isShort);
        notEnough->setVisible(isShort);
        if (payType == kPayByDia) diaShort = isShort;
    }
    engine::Menu* cancel = getCancelButton();
    engine::Menu* store = getDiaStoreButton();
    store->setVisible(diaShort);
    // With the store button showing, cancel moves left to 160 to make room for it at 310; alone it
    // sits at 220.
    if (diaShort) {
        ViewHelper::setCenter(cancel, 160, y0_ - 120);
        ViewHelper::setCenter(store, 310, y0_ - 110);
    } else {
        ViewHelper::setCenter(cancel, 220, y0_ - 120);
    }
}

void EvolveGachaConfirmView::onPay(int payType) {
    // A tap that arrives after the dialog has closed must not report a second payment.
    if (isClosed()) return;
    int price = priceOf(gachaLv_, payType);
    // The balance may have changed since the rows were last drawn, so it is checked again. A
    // refused payment leaves the dialog open with the rows refreshed.
    if (price == kNotOffered || playerAmount(payType) < price) {
        engine::log("EvolveGachaConfirmView: cannot pay gacha %d with pay type %d", gachaLv_, payType);
        reDrawUseButtonInfo();
        return;
    }
    // Sent before closing, so the listener learns of the payment before it hears that the dialog
    // is gone. Level 2 paid with dia sends [2, 2, 5].
    if (listener_) listener_->eventFromView("onExecGacha", Value::array({Value(gachaLv_), Value(payType), Value(price)}));
    close(Value(1));
}

void EvolveGachaConfirmView::onCancel() {
    if (isClosed()) return;
    PelkaSoundManager::sharedManager()->playSound(kCancelSound);
    close(Value());
}

void EvolveGachaConfirmView::onDiaStore() {
    // The tag doubles as the "store is open" flag: a second tap while the store is a child does
    // nothing.
    if (isClosed() || getChildByTag(kDiaStoreTag)) return;
    RefPtr<PurchaseDiaView> store = PurchaseDiaView::createWithParamParent(Value(), this);
    if (!store) {
        engine::log("EvolveGachaConfirmView: the dia store could not be opened");
        return;
    }
    addChild(store, 0, kDiaStoreTag);
    // The root scene is given a plain pointer to the store, which eventFromView resets when the
    // store reports that it closes.
    if (RootScene* root = rootScene()) root->setPurchaseEventCallBackForChild(store.get());
    store->setOpacity(0);
    ViewHelper::viewFade(store, 0.2f, true);
    ViewHelper::setOrigin(store, 0, PelkaUtil::convert480HeightToScreenHeight(300) - 300);
}

void EvolveGachaConfirmView::eventFromView(const std::string& name, const Value& object) {
    if (name == "onDialogMsg") {
        if (listener_) listener_->eventFromView(name, object);
    } else if (name == "onClosePurchaseDiaView") {
        if (RootScene* root = rootScene()) root->setPurchaseEventCallBackForChild(nullptr);
        reDrawUseButtonInfo();
    } else if (name == "onPurchaseDiaByCash") {
        // The listener is told first, so any balance it changes during the call is already counted
        // when the rows are redrawn.
        if (listener_) listener_->eventFromView(name, object);
        reDrawUseButtonInfo();
    }
}

void EvolveGachaConfirmView::close(const Value& result) {
    closeModal(listener_, "onCloseEvolveGachaConfirmView", result);
}

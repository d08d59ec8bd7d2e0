/*
 * Offers to raise one material by one level for hearts, or at the top level shows a message and a
 * close button. Init reads the stored level once and fixes the price and the at-maximum flag.
 * drawPayState then derives the price text and the buttons from the hearts held, and runs again
 * when the hearts cross the price. OK only hands type and price to the listener: nothing here
 * changes the stored hearts or level.
 */
#include "shop/ShoppingPurchaseView.h"

#include <array>
#include <cstdio>

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/CurrencyWatch.h"
#include "ui/LayoutInspector.h"
#include "ui/PelkaCallBack.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
// Indexed by the current level: entry 3, which is 200, is the price of going from level 3 to 4.
constexpr std::array<int, ShoppingPurchaseView::kMaxLevel> kLevelUpPrices = {50,  100, 150, 200,  250,
                                                                               300, 600, 900, 1200, 1500};
constexpr engine::Color3B kShortColour{255, 200, 200};
}  // namespace

int ShoppingPurchaseView::getLevelUpPrice(int level) {
    if (level < 0 || level >= kMaxLevel) return 0;
    return kLevelUpPrices[size_t(level)];
}

RefPtr<ShoppingPurchaseView> ShoppingPurchaseView::createWithParamParent(const Value& record, PelkaCallBack* listener) {
    RefPtr<ShoppingPurchaseView> view(new ShoppingPurchaseView());
    view->initWithParamParent(record, listener);
    return view;
}

bool ShoppingPurchaseView::initWithParamParent(const Value& record, PelkaCallBack* listener) {
    initModal();
    listener_ = listener;
    materialType_ = record.get("objId").asInt();
    if (materialType_ < 1 || materialType_ > PelkaGlobalData::kMaterialTypeCount)
        engine::log("level-up dialog: material type %d is not 1..4", materialType_);
    int level = PelkaGlobalData::checkArchive(materialType_);
    // A damaged level (negative) is offered as level 0.
    if (level < 0) level = 0;
    // Level 9 is the last one offered, at 1500. From level 10 on the price lookup gives 0, and
    // this flag keeps that 0 from being shown as an offer.
    atMax_ = level > kMaxLevel - 1;
    price_ = getLevelUpPrice(level);

    addWindow(320, 385, 160, 280);

    RefPtr<engine::Sprite> picture = engine::Sprite::create(PelkaGlobalData::getMaterialTypeImageName(materialType_));
    picture->setAnchorPoint({0.5f, 0.5f});
    // Offered, the picture stands between the question and the currency
    // displays over the window's top (from 436 up), a little smaller.
    ViewHelper::setScale(picture, atMax_ ? 120 : 96, atMax_ ? 120 : 96);
    // The 96 unit picture centred at 374 spans 326 to 422, which keeps it below the displays at
    // 436.
    ViewHelper::setCenter(picture, 140, atMax_ ? 320 : 374);
    picture->setName(LayoutInspector::kMustSeeName);
    addChild(picture, 0, kPictureTag);

    std::string name = PelkaGlobalData::getMaterialTypeName(materialType_, false);
    ExternalShareManager* texts = ExternalShareManager::sharedManager();
    Value question = atMax_ ? texts->getSystemMessageText(2, Value::array({Value(name)}))
                            : texts->getSystemMessageText(1, Value::array({Value(name), Value(level)}));
    if (RefPtr<engine::LabelTTF> label =
            ViewHelper::createTextLabel(question.asString(), 1, engine::Color3B::white(), 17)) {
        ViewHelper::setCenter(label, 160, atMax_ ? 210 : 298);
        addChild(label, 0, kQuestionTag);
    }

    if (atMax_) {
        if (auto* close = addButton(kCloseButtonImage, [this] { onCloseShoppingPurchaseView(); }, 230, 130, true))
            close->setTag(kCloseButtonTag);
        // canPay_ stays false on this path, so onPurchaseSomething does nothing at the maximum
        // level.
        return true;
    }

    addPicture(kHeartImage, 70, 70, 90, 260);  // below the question's last line
    Value note = texts->getSystemMessageText(3, Value::array({Value(name), Value(name)}));
    if (auto* label = addTextLabel(note.asString(), 2, kShortColour, 15, 162, 170)) label->setTag(kNoteTag);
    drawPayState();
    // Hearts may change while the dialog is open (a bonus, a purchase the
    // root scene settled): the price and the buttons follow them.
    CurrencyWatch::follow(this, [this] {
        // Redraws only when the answer flips: at a price of 200, going from 150 to 180 hearts
        // leaves the buttons alone, reaching 200 replaces them.
        if (!isClosed() && canPay_ != (PelkaGlobalData::getCurrentMoney() >= price_)) drawPayState();
    });
    return true;
}

void ShoppingPurchaseView::drawPayState() {
    canPay_ = PelkaGlobalData::getCurrentMoney() >= price_;
    // Takes away what the last draw added, or a redraw would stack a second price and second
    // buttons on the first. On the first draw there is nothing to find.
    for (int tag : {kPriceTag, kCloseButtonTag, kOkButtonTag})
        if (engine::Node* old = getChildByTag(tag)) old->removeFromParent();
    char priceText[48];
    // The longer text adds 20 bytes of UTF-8 to the number, so the widest int still fits in 48.
    std::snprintf(priceText, sizeof priceText, canPay_ ? "%d必要" : "%d必要(足りない)", price_);
    if (RefPtr<engine::LabelTTF> label =
            ViewHelper::createTextLabel(priceText, 1, canPay_ ? engine::Color3B::white() : kShortColour, 16)) {
        ViewHelper::setOrigin(label, 145, 247);
        addChild(label, 0, kPriceTag);
    }
    if (canPay_) {
        if (auto* no = addButton(kNoButtonImage, [this] { onCloseShoppingPurchaseView(); }, 145, 130, true))
            no->setTag(kCloseButtonTag);
        if (auto* ok = addButton(kOkButtonImage, [this] { onPurchaseSomething(); }, 310, 130, true))
            ok->setTag(kOkButtonTag);
    } else if (auto* close = addButton(kCloseButtonImage, [this] { onCloseShoppingPurchaseView(); }, 230, 130, true)) {
        close->setTag(kCloseButtonTag);
    }
}

void ShoppingPurchaseView::onPurchaseSomething() {
    // The hearts are read again because the watch looks only once a frame and may not have seen a
    // drop yet.
    if (isClosed() || !canPay_ || PelkaGlobalData::getCurrentMoney() < price_) return;
    // Keeps the view alive to the end of the method, even if the listener lets go of it.
    RefPtr<ShoppingPurchaseView> hold(this);
    if (listener_) listener_->eventFromView("onPurchased", Value::array({Value(materialType_), Value(price_)}));
    closeModal(listener_, "onCloseShoppingPurchaseView", Value(1));
}

void ShoppingPurchaseView::onCloseShoppingPurchaseView() {
    // Serves No and close alike; a second tap neither plays the sound nor reports again.
    if (isClosed()) return;
    PelkaSoundManager::sharedManager()->playSound("Sounds/se_cancel.mp3");
    closeModal(listener_, "onCloseShoppingPurchaseView");
}

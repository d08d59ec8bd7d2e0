/*
 * Lists the heart offers with their dia cost and, after checking the player's dia and asking a
 * confirmation, passes the chosen offer to the listener. The rows are drawn once in
 * initWithParamParent; onPurchase looks the cost up again, opens the question as a child, and
 * eventFromView forwards its answer. This code changes neither dia nor hearts itself, it only
 * reports the choice.
 */
#include "shop/PurchaseHeartView.h"

#include <algorithm>
#include <cstdio>

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "shop/ShoppingPurchaseConfirmView.h"
#include "engine/nodes/Sprite.h"
#include "ui/LayoutInspector.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

RefPtr<PurchaseHeartView> PurchaseHeartView::createWithParamParent(const Value& record, PelkaCallBack* listener) {
    RefPtr<PurchaseHeartView> view(new PurchaseHeartView());
    view->initWithParamParent(record, listener);
    return view;
}

bool PurchaseHeartView::initWithParamParent(const Value&, PelkaCallBack* listener) {
    initModal();
    listener_ = listener;
    addWindow(330, 385, 160, 280);

    Value title = ExternalShareManager::sharedManager()->getSystemMessageText(5, Value());
    if (auto* label = addBMLabel(title.asString(), engine::Color3B::white(), 1.6f, 0, 0)) {
        label->setAlignment(engine::TextAlignment::Center);
        ViewHelper::setCenterAsHalfAnchor(label, 160, 400);
    }

    Value offers = PelkaGlobalData::getHeartPuchaseByDiaInfo();
    const Value& hearts = offers.get("heartList");
    const Value& costs = offers.get("itemList");
    // The shorter list sets the number of rows, so neither at() below reads past its end.
    offerCount_ = int(std::min(hearts.size(), costs.size()));
    for (int r = 0; r < offerCount_; ++r) {
        // Rows step down by 50 units: for the third, d = -100 puts the icons at y = 360 - 100 =
        // 260.
        float d = -50.0f * r;
        int offer = r + 1;
        char text[32];
        const std::string row = LayoutInspector::offerRowName(offer);
        if (auto* icon = addPicture(kHeartIcon, 30, 30, 25, 360 + d)) icon->setName(row);
        std::snprintf(text, sizeof text, "%d", hearts.at(size_t(r)).asInt());
        if (auto* label = addBMLabel(text, engine::Color3B::white(), 1.2f, 55, 355 + d)) label->setName(row);
        addBMLabel("/", engine::Color3B::white(), 1.2f, 115, 355 + d);
        if (auto* icon = addPicture(kDiaIcon, 30, 30, 125, 360 + d)) icon->setName(row);
        std::snprintf(text, sizeof text, "%d個消費", costs.at(size_t(r)).asInt());
        if (auto* label = addBMLabel(text, engine::Color3B::white(), 1.0f, 152, 353 + d)) label->setName(row);
        // The tag set below is both how the callback finds the button again and the offer number
        // onPurchase reads from it.
        if (auto* button = addButton(
                kPurchaseButtonImage, [this, offer] { onPurchase(getChildByTag(offer)); }, 260, 380 + d, false, 80,
                40, offer)) {
            button->setTag(offer);
            button->setName(LayoutInspector::offerButtonName(offer));
        }
        if (r + 1 < offerCount_) addPicture(kSeparatorImage, 250, 10, 40, 322 + d);
    }

    if (auto* close = addButton(kCloseButtonImage, [this] { onClosePurchaseHeartView(); }, 235, kCloseButtonTop, true, 100, 50))
        close->setTag(kCloseButtonTag);
    return true;
}

void PurchaseHeartView::onPurchase(engine::Node* button) {
    if (isClosed() || !button) return;
    int offer = button->getTag();
    Value costs = PelkaGlobalData::getHeartPuchaseByDiaInfo().get("itemList");
    // Checked against the table as it is now, not against the offerCount_ drawn, because the cost
    // is read from this same table next.
    if (offer < 1 || offer > int(costs.size())) {
        engine::log("heart dialog: no offer %d", offer);
        return;
    }
    int cost = costs.at(size_t(offer - 1)).asInt();
    // Having exactly the cost is enough: with a cost of 10, a player with 10 dia gets the question
    // and one with 9 is refused. Checking first means a question is not asked for an offer the
    // player cannot pay.
    if (PelkaGlobalData::getCurrentPurchaseItemValue() < cost) {
        if (listener_) listener_->eventFromView("onDialogMsg", Value(kNotEnoughDiaMessage));
        PelkaSoundManager::sharedManager()->playSound("Sounds/se_cancel.mp3");
        return;
    }
    PelkaSoundManager::playCommandButtonSound();
    Value record = Value::dictionary();
    record.set("purchaseType", ShoppingPurchaseConfirmView::kPurchaseTypeHeart);
    record.set("objId", offer);
    addChild(ShoppingPurchaseConfirmView::createWithParamParent(record, this), 0, kConfirmTag);
}

// The question's object goes on unchanged. Its other events, such as its closing, need no answer
// because these rows are not redrawn.
void PurchaseHeartView::eventFromView(const std::string& name, const Value& object) {
    if (name == "onPurchaseConfirmYes" && listener_) listener_->eventFromView("onPurchaseHeartByDia", object);
}

void PurchaseHeartView::onClosePurchaseHeartView() {
    // Keeps a second tap from playing the sound and reporting the close again.
    if (isClosed()) return;
    PelkaSoundManager::sharedManager()->playSound("Sounds/se_cancel.mp3");
    closeModal(listener_, "onClosePurchaseHeartView");
}

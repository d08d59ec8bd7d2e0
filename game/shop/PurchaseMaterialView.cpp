/*
 * Sells materials for hearts or dia, with one row per material type and a button for each
 * currency. A tap goes through the stock and funds checks of onPurchaseByHeart or onPurchaseByDia,
 * then openConfirmation; the OK returns to eventFromView, which reports the purchase to the
 * listener and refreshes the stock labels. Buttons and stock labels are found by tag, a fixed base
 * plus the type, so that sum has to be built and undone the same way everywhere.
 */
#include "shop/PurchaseMaterialView.h"

#include <cstdio>

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "ui/MaterialTypeIcon.h"
#include "shop/ShoppingPurchaseConfirmView.h"
#include "ui/LayoutInspector.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr engine::Color3B kInStockColour{200, 200, 255};
constexpr engine::Color3B kEmptyColour{255, 200, 200};
constexpr engine::Color3B kOrColour{255, 128, 128};

// Types count from 1. A tag equal to its base would give type 0, which is turned away here before
// it reaches the stock lookup.
bool isMaterialType(int t) { return t >= 1 && t <= PelkaGlobalData::kMaterialTypeCount; }
}  // namespace

RefPtr<PurchaseMaterialView> PurchaseMaterialView::createWithParamParent(const Value& record, PelkaCallBack* listener) {
    RefPtr<PurchaseMaterialView> view(new PurchaseMaterialView());
    view->initWithParamParent(record, listener);
    return view;
}

bool PurchaseMaterialView::initWithParamParent(const Value&, PelkaCallBack* listener) {
    initModal();
    listener_ = listener;
    addWindow(380, 385, 157, 280);

    Value title = ExternalShareManager::sharedManager()->getSystemMessageText(10, Value());
    if (auto* label = addBMLabel(title.asString(), engine::Color3B::white(), 1.6f, 0, 0)) {
        label->setAlignment(engine::TextAlignment::Center);
        ViewHelper::setCenterAsHalfAnchor(label, 160, 410);
    }

    char text[32];
    for (int t = 1; t <= PelkaGlobalData::kMaterialTypeCount; ++t) {
        // Rows are 70 units apart: type 3 gets y = 407 - 140 = 267, and the rest of its row is
        // placed relative to that.
        float y = 407 - 70.0f * (t - 1);
        const std::string row = LayoutInspector::offerRowName(t);
        if (RefPtr<MaterialTypeIcon> icon = MaterialTypeIcon::create(t, MaterialTypeIcon::kIconTypePurchase)) {
            ViewHelper::setOrigin(icon, 25, y);
            icon->setName(row);
            addChild(icon);
        }
        std::snprintf(text, sizeof text, "x%d個購入", kUnitsPerPurchase);
        if (auto* label = addBMLabel(text, engine::Color3B::white(), 1.0f, 45, y - 40)) label->setName(row);
        // The number here is only a filler; reDrawMaterialStocks puts in the real stock before
        // this method returns.
        if (auto* stock = addBMLabel("(現在100個)", kInStockColour, 0.85f, 50, y - 58)) stock->setTag(kStockLabelTag + t);

        // Both buttons of a row share one name, so the tag base is what tells the heart button
        // from the dia button.
        if (auto* button = addButton(
                kHeartButtonImage, [this, t] { onPurchaseByHeart(getChildByTag(kHeartButtonTag + t)); }, 160, y - 2,
                false, 90, 45, t)) {
            button->setTag(kHeartButtonTag + t);
            button->setName(LayoutInspector::offerButtonName(t));
        }
        if (auto* button = addButton(
                kDiaButtonImage, [this, t] { onPurchaseByDia(getChildByTag(kDiaButtonTag + t)); }, 270, y - 2, false,
                90, 45, t)) {
            button->setTag(kDiaButtonTag + t);
            button->setName(LayoutInspector::offerButtonName(t));
        }
        addBMLabel("OR", kOrColour, 1.0f, 207, y - 40);

        // The line break makes this price two lines high, while the dia price stays on one. Both
        // are added after the buttons and centred near them.
        std::snprintf(text, sizeof text, "x%d\n消費", kHeartPrice);
        if (auto* price = addBMLabel(text, engine::Color3B::black(), 0.95f, 0, 0, kPriceFont)) {
            price->setAlignment(engine::TextAlignment::Right);
            ViewHelper::setCenter(price, 163, y - 52);
        }
        std::snprintf(text, sizeof text, "x%d消費", kDiaPrice);
        if (auto* price = addBMLabel(text, engine::Color3B::black(), 0.95f, 0, 0, kPriceFont)) {
            price->setAlignment(engine::TextAlignment::Right);
            ViewHelper::setCenter(price, 272, y - 52);
        }
        if (t < PelkaGlobalData::kMaterialTypeCount) addPicture(kSeparatorImage, 250, 10, 40, y - 80);
    }

    // Needs the tagged stock labels, so it runs after the loop that creates them.
    reDrawMaterialStocks();
    if (auto* close = addButton(kCloseButtonImage, [this] { onClosePurchaseMaterialView(); }, 235, kCloseButtonTop, true, 100, 50))
        close->setTag(kCloseButtonTag);
    return true;
}

// Finds the labels by tag and rewrites only a text that differs, but sets the colour on each pass.
// A stock of 0 reads "(現在0個)" in kEmptyColour, a stock of 1 or more takes kInStockColour.
void PurchaseMaterialView::reDrawMaterialStocks() {
    char text[32];
    for (int t = 1; t <= PelkaGlobalData::kMaterialTypeCount; ++t) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kStockLabelTag + t));
        if (!label) continue;
        int stock = PelkaGlobalData::getMaterialStock(t);
        std::snprintf(text, sizeof text, "(現在%d個)", stock);
        if (label->getString() != text) label->setString(text);
        label->setColor(stock > 0 ? kInStockColour : kEmptyColour);
    }
}

// The menus carry the button offsets; the type is what is left.
void PurchaseMaterialView::onPurchaseByHeart(engine::Node* button) {
    if (isClosed() || !button) return;
    int t = button->getTag() - kHeartButtonTag;
    if (!isMaterialType(t)) return;
    // Stock is checked before hearts, so a player with a full stock and too few hearts hears about
    // the stock.
    if (isStockFull(t)) {
        // For whole numbers this test means at least kHeartPrice: a player with exactly the price
        // passes, one heart less is refused.
        refuse(kStockFullMessage);
    } else if (PelkaGlobalData::getCurrentMoney() > kHeartPrice - 1) {
        PelkaSoundManager::playCommandButtonSound();
        openConfirmation(ShoppingPurchaseConfirmView::kPurchaseTypeMaterialByHeart, t);
    } else {
        refuse(kNotEnoughHeartsMessage);
    }
}

void PurchaseMaterialView::onPurchaseByDia(engine::Node* button) {
    if (isClosed() || !button) return;
    int t = button->getTag() - kDiaButtonTag;
    if (!isMaterialType(t)) return;
    // Same order of checks as for hearts: full stock first, then funds, and the question only when
    // both allow it.
    if (isStockFull(t)) {
        refuse(kStockFullMessage);
    } else if (PelkaGlobalData::getCurrentPurchaseItemValue() < kDiaPrice) {
        refuse(kNotEnoughDiaMessage);
    } else {
        PelkaSoundManager::playCommandButtonSound();
        openConfirmation(ShoppingPurchaseConfirmView::kPurchaseTypeMaterialByDia, t);
    }
}

bool PurchaseMaterialView::isStockFull(int materialType) {
    // A stock one below the limit still counts as having room, whatever kUnitsPerPurchase is.
    return PelkaGlobalData::getMaterialStock(materialType) >= PelkaGlobalData::kMaterialStockMax;
}

// Reads nothing of the view after the listener has been called, so it needs no hold, unlike
// eventFromView.
void PurchaseMaterialView::refuse(int message) {
    if (listener_) listener_->eventFromView("onDialogMsg", Value(message));
    PelkaSoundManager::sharedManager()->playSound("Sounds/se_cancel.mp3");
}

void PurchaseMaterialView::openConfirmation(int purchaseType, int materialType) {
    Value record = Value::dictionary();
    record.set("purchaseType", purchaseType);
    // The type travels as objId and the currency as purchaseType; eventFromView reads the pair
    // back from the answer, so no member has to remember the open question.
    record.set("objId", materialType);
    addChild(ShoppingPurchaseConfirmView::createWithParamParent(record, this), 0, kConfirmTag);
}

void PurchaseMaterialView::eventFromView(const std::string& name, const Value& object) {
    if (name != "onPurchaseConfirmYes") return;
    // The answer carries the material type first and the purchase type second.
    int t = object.at(0).asInt();
    int type = object.at(1).asInt();
    if (!isMaterialType(t)) {
        engine::log("material dialog: confirmation for material type %d ignored", t);
        return;
    }
    // The listener gets 1 for dia and 0 for anything else, so a new purchase type would count as
    // paid with hearts unless it is handled here.
    int paidWithDia = type == ShoppingPurchaseConfirmView::kPurchaseTypeMaterialByDia ? 1 : 0;
    // The labels are redrawn after the listener returns, so the view must survive the call even if
    // the listener lets go of it. A stock changed during that call shows at once.
    RefPtr<PurchaseMaterialView> hold(this);
    if (listener_) listener_->eventFromView("onPurchaseMaterial", Value::array({Value(t), Value(paidWithDia)}));
    reDrawMaterialStocks();
}

void PurchaseMaterialView::onClosePurchaseMaterialView() {
    // A second close is ignored, so the sound and the close event are not repeated.
    if (isClosed()) return;
    PelkaSoundManager::sharedManager()->playSound("Sounds/se_cancel.mp3");
    closeModal(listener_, "onClosePurchaseMaterialView");
}

/*
 * Asks the player to confirm one purchase and reports the answer to the dialog that opened it. The
 * record's purchaseType and objId choose the question in messageFor and are sent back with a yes,
 * so the opener needs no memory of what it asked. A yes sends the answer first and the closing
 * event second, while a no sends only the closing event. No price or balance is checked here; the
 * opener does that beforehand.
 */
#include "shop/ShoppingPurchaseConfirmView.h"

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "shop/PurchaseMaterialView.h"
#include "ui/PelkaCallBack.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
// Offer objId (from 1) of two index-aligned lists, or nothing when absent.
const Value& offerEntry(const Value& info, const char* list, int objId) {
    // Static, because the function returns a reference that must outlive the call.
    static const Value kNothing;
    // Without this, objId 0 would turn into a huge unsigned index. From 1 on, objId 3 reads entry
    // 2.
    if (objId < 1) return kNothing;
    // The result can point into info, so callers keep the table in a local while they use it.
    return info.get(list).at(size_t(objId - 1));
}
}  // namespace

RefPtr<ShoppingPurchaseConfirmView> ShoppingPurchaseConfirmView::createWithParamParent(const Value& record,
                                                                                       PelkaCallBack* listener) {
    RefPtr<ShoppingPurchaseConfirmView> view(new ShoppingPurchaseConfirmView());
    view->initWithParamParent(record, listener);
    return view;
}

std::string ShoppingPurchaseConfirmView::messageFor(int purchaseType, int objId) {
    ExternalShareManager* texts = ExternalShareManager::sharedManager();
    Value args = Value::array();
    // Stays 0 until a question is found; a missing offer or an unknown type leaves it so and ends
    // in the log branch below.
    int number = 0;
    switch (purchaseType) {
        case kPurchaseTypeHeart: {
            Value offers = PelkaGlobalData::getHeartPuchaseByDiaInfo();
            const Value& hearts = offerEntry(offers, "heartList", objId);
            if (hearts.isNull()) break;
            number = 6;
            // The arguments go in as what is gained, then what it costs.
            args.push(hearts);
            args.push(offerEntry(offers, "itemList", objId));
            break;
        }
        case kPurchaseTypeDia: {
            Value offers = PelkaGlobalData::getPurchaseItemByCashInfo();
            // In this table itemList holds the dia gained and cashList the price, whereas in the
            // heart table itemList is the cost.
            const Value& dia = offerEntry(offers, "itemList", objId);
            if (dia.isNull()) break;
            number = 9;
            args.push(dia);
            args.push(offerEntry(offers, "cashList", objId));
            break;
        }
        case kPurchaseTypeMaterialByHeart:
        case kPurchaseTypeMaterialByDia:
            number = purchaseType == kPurchaseTypeMaterialByHeart ? 11 : 12;
            args.push(Value(PelkaGlobalData::getMaterialTypeName(objId, false)));
            // Units and prices come from the material dialog's own constants, so the question
            // agrees with the amounts shown on its rows.
            args.push(Value(PurchaseMaterialView::kUnitsPerPurchase));
            args.push(Value(purchaseType == kPurchaseTypeMaterialByHeart ? PurchaseMaterialView::kHeartPrice
                                                                         : PurchaseMaterialView::kDiaPrice));
            break;
        default:
            break;
    }
    if (number == 0) {
        engine::log("purchase confirmation: no question for type %d and object %d", purchaseType, objId);
        return "";
    }
    return texts->getSystemMessageText(number, args).asString();
}

bool ShoppingPurchaseConfirmView::initWithParamParent(const Value& record, PelkaCallBack* listener) {
    initModal();
    listener_ = listener;
    // The opener must set both keys, since they select the question and form the answer.
    purchaseType_ = record.get("purchaseType").asInt();
    objId_ = record.get("objId").asInt();

    // The shop moves its dialogs (and this one with them) up on tall screens
    // and down on wide ones; the shade covers the screen wherever that puts it.
    if (RefPtr<engine::Sprite> dimmer = ViewHelper::createScreenShade(128)) addChild(dimmer);

    addWindow(400, 150, 160, 280);
    if (auto* message = addBMLabel(messageFor(purchaseType_, objId_), engine::Color3B::white(), 1.5f, 0, 0)) {
        ViewHelper::setCenterAsHalfAnchor(message, 160, 300);
        message->setTag(kMessageTag);
    }
    if (auto* no = addButton(kNoButtonImage, [this] { onCloseShoppingPurchaseConfirmView(); }, 145, 230, true))
        no->setTag(kNoButtonTag);
    if (auto* ok = addButton(kOkButtonImage, [this] { onPurchaseSomething(); }, 310, 230, true))
        ok->setTag(kOkButtonTag);
    return true;
}

void ShoppingPurchaseConfirmView::onPurchaseSomething() {
    if (isClosed()) return;
    // The listener may release this view while handling the yes, and closeModal still has to run
    // on it afterwards.
    RefPtr<ShoppingPurchaseConfirmView> hold(this);
    // The offer comes first and the type second: heart offer 2 sends [2, 1], material type 3 for
    // dia sends [3, 4].
    if (listener_) listener_->eventFromView("onPurchaseConfirmYes", Value::array({Value(objId_), Value(purchaseType_)}));
    // The 1 goes along with the closing event after a yes; the no path gives closeModal no value.
    closeModal(listener_, "onCloseShoppingPurchaseConfirmView", Value(1));
}

void ShoppingPurchaseConfirmView::onCloseShoppingPurchaseConfirmView() {
    // A view that is already closed neither plays the sound nor reports its closing a second time.
    if (isClosed()) return;
    PelkaSoundManager::sharedManager()->playSound("Sounds/se_cancel.mp3");
    closeModal(listener_, "onCloseShoppingPurchaseConfirmView");
}

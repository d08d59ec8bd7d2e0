/*
 * Sells dia through the host's billing: it draws the offers, asks before buying, hands a store
 * product to the billing and settles what the store reports back. The path runs from onPurchase
 * over the confirmation's OK to startPurchaseOf and InAppPurchase, and returns through
 * eventFromView, which queues outcomes for handleStoreOutcomes. StorePurchaseLedger decides what
 * an outcome is worth, while purchaseInProgress_ and workingProductId_ tell which purchase the
 * cover stands for. A new price list only marks the rows stale; they are redrawn once neither
 * question nor cover is open.
 */
#include "shop/PurchaseDiaView.h"

#include <algorithm>
#include <cstdio>

#include "bridge/InAppPurchase.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/StorePurchaseLedger.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "shop/PurchaseConnectionLoadingView.h"
#include "shop/ShoppingPurchaseConfirmView.h"
#include "engine/nodes/Sprite.h"
#include "ui/LayoutInspector.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr engine::Color3B kNoteColour{255, 160, 160};
}  // namespace

RefPtr<PurchaseDiaView> PurchaseDiaView::createWithParamParent(const Value& record, PelkaCallBack* listener) {
    RefPtr<PurchaseDiaView> view(new PurchaseDiaView());
    view->initWithParamParent(record, listener);
    return view;
}

// The offers in the rows and the store's product ids are separate lists, joined here by the dia
// amount alone; the price text plays no part. An empty result makes startPurchaseOf refuse before
// any state is changed.
std::string PurchaseDiaView::storeProductIdForDia(int dia) {
    // The store's ids in their table order; the first that gives the amount.
    Value ids = PelkaGlobalData::getPurchaseItemIds(false);
    for (const Value& id : *ids.asArray())
        if (PelkaGlobalData::getDiaAmountOfStoreProduct(id.asString()) == dia) return id.asString();
    return "";
}

bool PurchaseDiaView::initWithParamParent(const Value&, PelkaCallBack* listener) {
    initModal();
    listener_ = listener;
    addWindow(330, 400, 160, 270);

    ExternalShareManager* texts = ExternalShareManager::sharedManager();
    if (auto* title = addBMLabel(texts->getSystemMessageText(7, Value()).asString(), engine::Color3B::white(), 1.6f, 0,
                                 0)) {
        title->setAlignment(engine::TextAlignment::Center);
        ViewHelper::setCenterAsHalfAnchor(title, 160, 410);
    }
    if (auto* note = addBMLabel(texts->getSystemMessageText(8, Value()).asString(), kNoteColour, 0.9f, 0, 0)) {
        note->setAlignment(engine::TextAlignment::Center);
        ViewHelper::setCenterAsHalfAnchor(note, 160, 390);
    }

    // Title, note and close button are not recorded in rowNodes_, so they outlive a later redraw
    // of the rows.
    drawOfferRows();

    if (auto* close = addButton(kCloseButtonImage, [this] { onClosePurchaseDiaView(); }, 235, kCloseButtonTop, true, 100, 50))
        close->setTag(kCloseButtonTag);
    return true;
}

// Rebuilds the rows, offers_ and offerCount_ together, because a tap turns its button's tag into
// an index of offers_; changing one without the others would sell the wrong offer.
void PurchaseDiaView::drawOfferRows() {
    for (const RefPtr<engine::Node>& node : rowNodes_) node->removeFromParent();
    rowNodes_.clear();
    offers_.clear();
    Value offers = PelkaGlobalData::getPurchaseItemByCashInfo();
    const Value& amounts = offers.get("itemList");
    const Value& prices = offers.get("cashList");
    // Lists of unequal length are cut to the shorter one, so that a row has both an amount and a
    // price: 5 amounts with 4 prices give 4 rows.
    size_t count = std::min(amounts.size(), prices.size());
    for (size_t r = 0; r < count; ++r) offers_.push_back({amounts.at(r).asInt(), prices.at(r).asString()});
    offerCount_ = int(offers_.size());

    // Records a row's node for the next redraw; a node added without it would stay on screen among
    // the new rows. Null is passed through so the caller can test it.
    auto keep = [this](engine::Node* node) {
        if (node) rowNodes_.emplace_back(node);
        return node;
    };
    char text[32];
    for (int r = 0; r < offerCount_; ++r) {
        // Rows step down by 48 units: the third has r = 2, so d = -96 and its icon gets y = 380 -
        // 96 = 284.
        float d = -48.0f * r;
        int offer = r + 1;
        const std::string row = LayoutInspector::offerRowName(offer);
        if (auto* icon = keep(addPicture(kDiaIcon, 30, 30, 45, 380 + d))) icon->setName(row);
        std::snprintf(text, sizeof text, "%d個", offers_[size_t(r)].dia);
        if (auto* label = keep(addBMLabel(text, engine::Color3B::white(), 1.1f, 75, 375 + d))) label->setName(row);
        keep(addBMLabel("/", engine::Color3B::white(), 1.2f, 120, 375 + d));
        if (auto* label = keep(addBMLabel(offers_[size_t(r)].price, engine::Color3B::white(), 1.0f, 132, 374 + d)))
            label->setName(row);
        // The tap looks its button up by tag when it happens, so the callback holds no node
        // pointer that a redraw could leave dangling.
        if (auto* button = keep(addButton(
                kPurchaseButtonImage, [this, offer] { onPurchase(getChildByTag(offer)); }, 260, 400 + d, false, 79,
                39, offer))) {
            button->setTag(offer);
            button->setName(LayoutInspector::offerButtonName(offer));
        }
        if (r + 1 < offerCount_) keep(addPicture(kSeparatorImage, 250, 10, 40, 345 + d));
    }
    rowsStale_ = false;
}

// Can be called early: a redraw that has to wait leaves rowsStale_ set, and the call made when the
// question or the cover closes catches up on it.
void PurchaseDiaView::redrawRowsWhenUncovered() {
    // Rows drawn again under an open question or the cover would be drawn,
    // and asked for touches, before it: they wait until it has closed.
    for (int tag : {int(kConfirmTag), int(kLoadingViewTag)})
        if (auto* top = dynamic_cast<ModalView*>(getChildByTag(tag)); top && !top->isClosed()) return;
    if (rowsStale_ && !isClosed()) drawOfferRows();
}

void PurchaseDiaView::onPurchase(engine::Node* button) {
    if (isClosed() || !button || purchaseInProgress_) return;
    int offer = button->getTag();
    if (offer < 1 || offer > offerCount_) return;
    PelkaSoundManager::playCommandButtonSound();
    // OK buys what this question names, even if the rows change meanwhile.
    confirmingDia_ = offers_[size_t(offer - 1)].dia;
    Value record = Value::dictionary();
    record.set("purchaseType", ShoppingPurchaseConfirmView::kPurchaseTypeDia);
    record.set("objId", button->getTag());
    addChild(ShoppingPurchaseConfirmView::createWithParamParent(record, this), 0, kConfirmTag);
}

// Starts without a question and takes the amount from the rows as they stand now, whereas the
// confirmation's OK uses confirmingDia_.
void PurchaseDiaView::execActualPurchaseEvent(int offer) {
    if (isClosed() || purchaseInProgress_) return;
    if (offer < 1 || offer > offerCount_) {
        engine::log("dia store: no offer %d", offer);
        return;
    }
    startPurchaseOf(offers_[size_t(offer - 1)].dia);
}

void PurchaseDiaView::startPurchaseOf(int amount) {
    if (isClosed() || purchaseInProgress_) return;
    std::string productId = storeProductIdForDia(amount);
    if (productId.empty()) {
        // A built-in offer the store does not sell: nothing can be bought.
        engine::log("dia store: no store product gives %d dia; purchase not started", amount);
        notify("onDialogMsg", Value(kFailedMessage));
        return;
    }
    // Set before the store is asked, since finishPurchaseFor matches outcomes against this state.
    // pendingDia_ and workingProductId_ keep their values after the purchase ends, so they
    // describe a running purchase only while purchaseInProgress_ is true.
    pendingDia_ = amount;
    purchaseInProgress_ = true;
    workingProductId_ = productId;
    // Noted before the store is asked, so a success after a restart still finds it.
    StorePurchaseLedger::noteStarted(productId);
    if (RefPtr<PurchaseConnectionLoadingView> cover = PurchaseConnectionLoadingView::create()) {
        addChild(cover, 0, kLoadingViewTag);
        // The shop moves this dialog up or down on screens of other shapes;
        // the cover stands on the screen itself, its picture from the top edge.
        cover->setPosition(convertToNodeSpace({0, 0}));
    }
    InAppPurchase::execInAppPurchase(productId);
}

bool PurchaseDiaView::finishPurchaseFor(const std::string& productId, bool namesKnownProduct) {
    // While product A is worked on, an outcome for another known product B returns false and
    // leaves the cover up. The result tells onFailedPurchase whether the player was waiting for
    // this outcome.
    if (!purchaseInProgress_ || (namesKnownProduct && productId != workingProductId_)) return false;
    purchaseInProgress_ = false;
    closeLoadingView();
    return true;
}

void PurchaseDiaView::closeLoadingView() {
    if (auto* loading = dynamic_cast<PurchaseConnectionLoadingView*>(getChildByTag(kLoadingViewTag)))
        loading->onClosePurchaseConnectionLoadingView();
    // Comes after the cover is closed, because redrawRowsWhenUncovered gives up while it finds an
    // open one.
    redrawRowsWhenUncovered();
}

void PurchaseDiaView::onActualPurchaseDone(const std::string& productId) {
    // The listener may drop its reference to this view while it is being notified; hold keeps the
    // object alive until the method returns.
    RefPtr<PurchaseDiaView> hold(this);
    StorePurchaseLedger::Outcome outcome = StorePurchaseLedger::applyOutcome("PurchaseSuccess", productId);
    finishPurchaseFor(productId, outcome.namesKnownProduct);
    // finishPurchaseFor has already run, so a success that credits nothing still ends its own
    // wait, then stops without a message. The amount reported comes from the ledger and not from
    // pendingDia_, so a late success of an earlier purchase reports its own dia.
    if (outcome.creditedDia == 0) return;
    notify("onDialogMsg", Value(kBoughtMessage));
    PelkaSoundManager::sharedManager()->playSound("Sounds/se_cheer.mp3");
    notify("onPurchaseDiaByCash", Value(outcome.creditedDia));
}

void PurchaseDiaView::onFailedPurchase(const std::string& event, const std::string& productId) {
    RefPtr<PurchaseDiaView> hold(this);
    StorePurchaseLedger::Outcome outcome = StorePurchaseLedger::applyOutcome(event, productId);
    bool wasWorking = finishPurchaseFor(productId, outcome.namesKnownProduct);
    // The player hears of a failure of the purchase on screen, or of an
    // earlier one that the store gave up on; a time-out of an earlier one
    // changes nothing.
    if (wasWorking || outcome.endedPending)
        notify("onDialogMsg", Value(kFailedMessage));
    else
        engine::log("dia store: %s for %s, not the purchase in progress; ignored", event.c_str(), productId.c_str());
}

// The ledger is told even when another product is being worked on. The result of finishPurchaseFor
// is not needed, as a cancel shows no message.
void PurchaseDiaView::onCancelPurchase(const std::string& productId) {
    RefPtr<PurchaseDiaView> hold(this);
    StorePurchaseLedger::Outcome outcome = StorePurchaseLedger::applyOutcome("CancelPurchase", productId);
    finishPurchaseFor(productId, outcome.namesKnownProduct);
}

void PurchaseDiaView::handleStoreOutcomes() {
    RefPtr<PurchaseDiaView> hold(this);
    std::vector<StoreOutcome> outcomes;
    // Emptied before the loop, because an outcome arriving while the listener is being told is
    // pushed onto outcomes_ and could invalidate the iteration. Such an outcome waits for its own
    // run.
    outcomes.swap(outcomes_);
    for (const StoreOutcome& outcome : outcomes) {
        if (outcome.event == "PurchaseSuccess")
            onActualPurchaseDone(outcome.productId);
        else if (outcome.event == "CancelPurchase")
            onCancelPurchase(outcome.productId);
        else
            onFailedPurchase(outcome.event, outcome.productId);
    }
}

void PurchaseDiaView::eventFromView(const std::string& name, const Value& object) {
    if (name == "onPurchaseConfirmYes") {
        startPurchaseOf(confirmingDia_);
    } else if (name == "GetInfoSuccess") {
        // The root scene has stored the new prices: the rows show them.
        rowsStale_ = true;
        redrawRowsWhenUncovered();
    } else if (name == "onCloseShoppingPurchaseConfirmView") {
        redrawRowsWhenUncovered();
    } else if (name == "PurchaseSuccess" || name == "FailedPurchase" || name == "PurchaseTimeOut" ||
               name == "CancelPurchase") {
        // The store product is the event's text; every outcome of a frame is kept.
        outcomes_.push_back({name, object.at(0).asString()});
        // One run takes the whole queue in order of arrival; a further run finds it empty and does
        // nothing.
        scheduleOnce([this](float) { handleStoreOutcomes(); }, kOutcomeDelay, "handleStoreOutcomes");
    }
}

void PurchaseDiaView::onClosePurchaseDiaView() {
    if (isClosed()) return;
    RefPtr<PurchaseDiaView> hold(this);
    // Outcomes still waiting for their frame are settled before the root
    // scene takes over the store's events.
    if (!outcomes_.empty()) handleStoreOutcomes();
    // The queue has been dealt with above, so the timer has no work left and should not fire on a
    // closing view.
    unschedule("handleStoreOutcomes");
    PelkaSoundManager::sharedManager()->playSound("Sounds/se_cancel.mp3");
    closeModal(listener_, "onClosePurchaseDiaView");
}

void PurchaseDiaView::notify(const std::string& name, const Value& object) {
    // listener_ is a plain pointer the view does not own: it must be null or outlive the view.
    if (listener_) listener_->eventFromView(name, object);
}

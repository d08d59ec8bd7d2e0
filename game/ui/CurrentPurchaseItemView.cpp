/*
 * Shows the stored dia through the shared label; a change goes to the store first, and the label
 * is redrawn from what the store then holds.
 */
#include "ui/CurrentPurchaseItemView.h"

#include "core/PelkaGlobalData.h"
#include "ui/CurrencyLabel.h"

engine::RefPtr<CurrentPurchaseItemView> CurrentPurchaseItemView::create() {
    engine::RefPtr<CurrentPurchaseItemView> view(new CurrentPurchaseItemView());
    return view->initView() ? view : nullptr;
}

bool CurrentPurchaseItemView::initView() {
    if (!engine::Sprite::init()) return false;
    setTexture("Images/common/money_window2.png");
    CurrencyLabel::addTo(this);
    // The follower below reacts only to later changes, so the first value is drawn here.
    updateValue();
    CurrencyLabel::followStoredValue(this, &PelkaGlobalData::getCurrentPurchaseItemValue);
    return true;
}

void CurrentPurchaseItemView::updateValue() { CurrencyLabel::show(this, PelkaGlobalData::getCurrentPurchaseItemValue()); }

void CurrentPurchaseItemView::addValue(int amount) {
    PelkaGlobalData::addPurchaseItemValue(amount);
    updateValue();
}

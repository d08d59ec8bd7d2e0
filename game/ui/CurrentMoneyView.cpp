/*
 * Joins the stored hearts to the shared label: changes are written to the store first and the
 * label is then redrawn from it, never from the amount passed in.
 */
#include "ui/CurrentMoneyView.h"

#include <cstdint>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "ui/CurrencyLabel.h"

engine::RefPtr<CurrentMoneyView> CurrentMoneyView::create() {
    engine::RefPtr<CurrentMoneyView> view(new CurrentMoneyView());
    return view->initView() ? view : nullptr;
}

bool CurrentMoneyView::initView() {
    if (!engine::Sprite::init()) return false;
    setTexture("Images/common/money_window.png");
    CurrencyLabel::addTo(this);
    // Needs the label added above, and gives the first value, since the follower reacts only to
    // later changes.
    updatePrice();
    CurrencyLabel::followStoredValue(this, &PelkaGlobalData::getCurrentMoney);
    return true;
}

void CurrentMoneyView::updatePrice() { CurrencyLabel::show(this, PelkaGlobalData::getCurrentMoney()); }

void CurrentMoneyView::addPrice(int amount) {
    PelkaGlobalData::addCurrentMoney(amount);
    if (amount > 0) {
        // Kept within 32 bits: a wrapped (negative) total would read back as absent.
        std::int64_t total = std::int64_t(PelkaUtil::getIntValueUserDefault("SAVED_KEY_TOTAL_MONEY")) + amount;
        // 2147483600 plus 100 is summed in 64 bits and stops at 2147483647.
        if (total > INT32_MAX) total = INT32_MAX;
        PelkaUtil::setValueToUserDefault("SAVED_KEY_TOTAL_MONEY", engine::Value(int(total)), 0);
    }
    updatePrice();
}

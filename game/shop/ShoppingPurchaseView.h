#pragma once
// The level-up dialog of one material type ("objId" = 1..4): the material's
// picture, the question with the current level, the price in hearts and,
// when the player can pay, No and OK; otherwise (or at the maximum level)
// only a close button. OK reports "onPurchased" with [type, price], then
// "onCloseShoppingPurchaseView" with 1; close or No report the close event
// with nothing. The hearts are compared once, when the dialog is built.
#include "engine/base/Value.h"
#include "shop/ShopModalView.h"

class PelkaCallBack;

class ShoppingPurchaseView : public ShopModalView {
public:
    static constexpr int kMaxLevel = 10;
    static constexpr int kPictureTag = 10024;
    static constexpr int kQuestionTag = 10025;
    static constexpr int kPriceTag = 10026;
    static constexpr int kNoteTag = 10027;
    static constexpr int kOkButtonTag = 10028;
    static constexpr int kCloseButtonTag = 10029;  // No or close
    static constexpr const char* kHeartImage = "Images/main/prize_money/prize_money1.png";

    // Hearts to raise a material from level `level` (0..9); 0 at or above the maximum.
    static int getLevelUpPrice(int level);

    static engine::RefPtr<ShoppingPurchaseView> createWithParamParent(const engine::Value& record,
                                                                      PelkaCallBack* listener);

    void onPurchaseSomething();
    void onCloseShoppingPurchaseView();

    int getMaterialType() const { return materialType_; }
    int getPrice() const { return price_; }
    bool isAtMaxLevel() const { return atMax_; }
    bool canPay() const { return canPay_; }

protected:
    ShoppingPurchaseView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    // The price and the buttons for the stored hearts: No and OK when they
    // pay the price, else "(足りない)" and close.
    void drawPayState();

    PelkaCallBack* listener_ = nullptr;
    int materialType_ = 0;
    int price_ = 0;
    bool atMax_ = false;
    bool canPay_ = false;
};

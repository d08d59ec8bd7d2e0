#pragma once
// The yes/no question asked before a purchase: the heart dialog (type 1,
// hearts for dia), the dia store (type 2, dia for money) and the material
// dialog (types 3 and 4, materials for hearts or dia). Created with the
// record {"purchaseType", "objId"}; OK reports "onPurchaseConfirmYes" with
// [objId, purchaseType] and "onCloseShoppingPurchaseConfirmView" with 1, No
// only the close event with nothing. It checks nothing: its opener did.
#include "engine/base/Value.h"
#include "shop/ShopModalView.h"

class PelkaCallBack;

class ShoppingPurchaseConfirmView : public ShopModalView {
public:
    static constexpr int kPurchaseTypeHeart = 1;
    static constexpr int kPurchaseTypeDia = 2;
    static constexpr int kPurchaseTypeMaterialByHeart = 3;
    static constexpr int kPurchaseTypeMaterialByDia = 4;
    static constexpr int kMessageTag = 10024;
    static constexpr int kNoButtonTag = 10025;
    static constexpr int kOkButtonTag = 10026;

    static engine::RefPtr<ShoppingPurchaseConfirmView> createWithParamParent(const engine::Value& record,
                                                                             PelkaCallBack* listener);

    void onPurchaseSomething();
    void onCloseShoppingPurchaseConfirmView();

    int getPurchaseType() const { return purchaseType_; }
    int getObjId() const { return objId_; }
    // The question of the type for the object, or the empty text for a type
    // outside 1..4 (or an offer that does not exist).
    static std::string messageFor(int purchaseType, int objId);

protected:
    ShoppingPurchaseConfirmView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:

    PelkaCallBack* listener_ = nullptr;
    int purchaseType_ = 0;
    int objId_ = 0;
};

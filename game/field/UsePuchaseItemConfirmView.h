#pragma once
// The dia confirmation: a message, its cost in dia and two buttons. Used by
// the field (refill the plates, confirm type 1, 1 dia) and by the shop (all
// scores for 30 dia, type 2; all scores and the maximum material levels
// for 80 dia, type 3). It never spends dia itself: the sender does on
// "onExecUsePuchaseItemConfirmView" (integer: confirm type); the other
// answer is "onCancelUsePuchaseItemConfirmView". The OK button is disabled
// while the player has fewer dia than the cost.
//
// While it is on the stage it claims every touch (priority -128); its own
// buttons, which register after it, are asked before it.
#include "engine/base/Value.h"
#include "ui/ModalView.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Menu;
}

class UsePuchaseItemConfirmView : public ModalView {
public:
    static constexpr int kCancelButtonTag = 10024;
    static constexpr int kOkButtonTag = 10025;
    static constexpr int kNotEnoughTag = 10026;
    static constexpr int kMessageTag = 10027;

    static engine::RefPtr<UsePuchaseItemConfirmView> createWithParamParent(const engine::Value& record,
                                                                           PelkaCallBack* callBack);
    // The dia a confirm type costs (0 for an unknown type).
    static int costOf(int confirmType);

    void onCancel();
    void onUsePurchaseItem();

    int getConfirmType() const { return confirmType_; }
    int getCost() const { return cost_; }
    engine::Menu* getOkButton() const;
    engine::Menu* getCancelButton() const;

protected:
    UsePuchaseItemConfirmView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* callBack);

private:
    void finish(const char* event);
    // OK is enabled, and the "not enough" picture hidden, while the stored
    // dia pay the cost.
    void drawPayState();

    PelkaCallBack* callBack_ = nullptr;
    int confirmType_ = 0;
    int cost_ = 0;
};

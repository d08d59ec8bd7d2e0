#pragma once
// The dialog that asks how to pay for a gacha: a row for hearts (not for the
// special gacha) and a row for dia, each with its price and a pay button
// that is disabled, with a "not enough" picture over it, while the player
// has less; a cancel button and, while the dia are short, a button that
// opens the dia store over the dialog.
//
// Created with the record {"gachaLv": 1..3} and a listener (the evolution
// scene). Reports "onExecGacha" [gacha level, pay type (1 hearts, 2 dia),
// price], then "onCloseEvolveGachaConfirmView" with 1 after paying, or with
// nothing after cancel, and removes itself; passes on the dia store's
// "onDialogMsg" and "onPurchaseDiaByCash". Modal: claims every touch
// (priority -128) from its creation until it reports.
#include <array>

#include "engine/base/Value.h"
#include "ui/ModalView.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Menu;
}

class EvolveGachaConfirmView : public ModalView, public PelkaCallBack {
public:
    static constexpr int kPayByMoney = 1;
    static constexpr int kPayByDia = 2;
    static constexpr int kNotOffered = -1;

    // Children by tag: the pay button and the "not enough" picture of row
    // r (0 hearts, 1 dia) are kPayButtonTag + r and kNotEnoughTag + r.
    static constexpr int kPayButtonTag = 10024;
    static constexpr int kNotEnoughTag = 10029;
    static constexpr int kCancelButtonTag = 10034;
    static constexpr int kDiaStoreButtonTag = 10035;
    static constexpr int kDiaStoreTag = 10036;

    struct GachaOffer {
        int moneyPrice;  // kNotOffered when hearts cannot pay
        int diaPrice;
        int titleMessage;
        int noteMessage;
    };
    // The offer of gacha level 1..3 (others count as 1).
    static const GachaOffer& offerOf(int gachaLv);
    static int priceOf(int gachaLv, int payType);
    // The hearts or dia the player holds.
    static int playerAmount(int payType);

    static engine::RefPtr<EvolveGachaConfirmView> createWithParamParent(const engine::Value& record,
                                                                       PelkaCallBack* listener);

    // Enables the rows the player can pay and shows the dia store button
    // while the dia are short.
    void reDrawUseButtonInfo();
    void onPay(int payType);
    void onCancel();
    void onDiaStore();

    // From the dia store.
    void eventFromView(const std::string& name, const engine::Value& object) override;

    int getGachaLv() const { return gachaLv_; }
    engine::Menu* getPayButton(int payType) const;
    engine::Node* getNotEnoughPicture(int payType) const;
    engine::Menu* getCancelButton() const;
    engine::Menu* getDiaStoreButton() const;

protected:
    EvolveGachaConfirmView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    void addRow(int row, int price, int& rowY);
    void close(const engine::Value& result);

    PelkaCallBack* listener_ = nullptr;
    int gachaLv_ = 1;
    int y0_ = 270;
};

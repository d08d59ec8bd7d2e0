#pragma once
// The dialog that asks whether to keep the chosen card: the card's picture,
// a note when the card is new to the player, "no" and "ok".
//
// Created with the record {"charaId", "rareLv", "pickedIndexNumber"} and a
// listener (the evolution scene). Reports "onFixEvolveChara" [id, rarity
// class, picked index] or "onCancelEvolveCharaConfirm" and removes itself.
// Modal: claims every touch (priority -128) until it reports.
#include "engine/base/Value.h"
#include "ui/ModalView.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Menu;
}

class EvolveCharaConfirmView : public ModalView {
public:
    static constexpr int kPictureTag = 10024;
    static constexpr int kNotRegisteredTag = 10025;
    static constexpr int kNoButtonTag = 10026;
    static constexpr int kOkButtonTag = 10027;
    static constexpr int kWindowTag = 10028;
    static constexpr const char* kNotRegisteredText = "※未登録のカードです";

    static engine::RefPtr<EvolveCharaConfirmView> createWithParamParent(const engine::Value& record,
                                                                       PelkaCallBack* listener);

    void onOk();
    void onCancel();

    int getCharaId() const { return charaId_; }
    int getRareLv() const { return rareLv_; }
    int getPickedIndex() const { return pickedIndex_; }
    engine::Menu* getOkButton() const;
    engine::Menu* getNoButton() const;

protected:
    EvolveCharaConfirmView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    void close(const std::string& event, const engine::Value& object);

    PelkaCallBack* listener_ = nullptr;
    int charaId_ = 0;
    int rareLv_ = 0;
    int pickedIndex_ = 0;
};

#pragma once
// The dia display: the window picture with the stored dia centred in it.
// addValue stores the new amount and redraws at once; any other change of
// the stored dia is shown in the next frame.
#include "engine/nodes/Sprite.h"

class CurrentPurchaseItemView : public engine::Sprite {
public:
    static constexpr int kLabelTag = 10024;

    static engine::RefPtr<CurrentPurchaseItemView> create();
    bool initView();

    void updateValue();
    // Dia += amount (never below 0).
    void addValue(int amount);

protected:
    CurrentPurchaseItemView() = default;
};

#pragma once
// The hearts display: the window picture with the stored hearts centred in
// it. addPrice is how scenes change the hearts on screen: it stores the new
// value (and the total of hearts gained) and redraws at once; any other
// change of the stored hearts is shown in the next frame.
#include "engine/nodes/Sprite.h"

class CurrentMoneyView : public engine::Sprite {
public:
    static constexpr int kLabelTag = 10024;

    static engine::RefPtr<CurrentMoneyView> create();
    bool initView();

    // Shows the stored hearts.
    void updatePrice();
    // Hearts += amount (never below 0); a gain also raises the total.
    void addPrice(int amount);

protected:
    CurrentMoneyView() = default;
};

#pragma once
// The field's experience window ("expBar"): the experience still missing
// before the card evolves. Content 182 x 38 design units, anchor (0, 1).
#include "ui/AlphaLayer.h"

class ExpWindowView : public AlphaLayer {
public:
    static constexpr int kLabelTag = 10024;

    static engine::RefPtr<ExpWindowView> create();
    // Shows "%d" of n, centred in the window; nothing to do when unchanged.
    void updateLabel(int n);
    int getShownValue() const { return shown_; }

protected:
    ExpWindowView() = default;
    bool init() override;

private:
    int shown_ = 100;
};

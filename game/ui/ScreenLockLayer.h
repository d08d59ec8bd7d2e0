#pragma once
// An invisible layer that claims every touch (priority -128, swallowing)
// while a scene plays an animation or changes over. It registers when it
// is created; removeLayer() unregisters it and takes it off the stage.
#include "ui/ModalView.h"

class ScreenLockLayer : public ModalView {
public:
    static constexpr int kTag = 10008;

    static engine::RefPtr<ScreenLockLayer> create();
    bool init() override;

    void removeLayer();

protected:
    ScreenLockLayer() = default;
};

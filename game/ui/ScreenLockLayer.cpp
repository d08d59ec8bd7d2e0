#include "ui/ScreenLockLayer.h"

engine::RefPtr<ScreenLockLayer> ScreenLockLayer::create() {
    engine::RefPtr<ScreenLockLayer> layer(new ScreenLockLayer());
    return layer->init() ? layer : nullptr;
}

bool ScreenLockLayer::init() {
    if (!initModal()) return false;
    setContentSize({1, 1});
    return true;
}

// A lock taken off the stage by any other way stops claiming touches too
// (ModalView::onExit), so the screen is never locked from nowhere.
void ScreenLockLayer::removeLayer() { closeModal(); }

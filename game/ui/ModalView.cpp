/*
 * Ties a dialog's touch claim to its life: the claim starts at creation or on entering the stage,
 * and ends on closing or on leaving the stage. The closed flag makes closing a one-time step and
 * keeps a closed dialog from claiming again when it re-enters.
 */
#include "ui/ModalView.h"

#include "engine/scene/Director.h"

bool ModalView::initModal(int priority, Claim claim) {
    if (!AlphaLayer::init()) return false;
    priority_ = priority;
    claim_ = claim;
    if (claim_ == Claim::FromCreation) registerTouch();
    return true;
}

bool ModalView::onTouchBegan(engine::Touch&) { return true; }

void ModalView::onEnter() {
    // Registered before the buttons enter, so that they are asked first.
    if (claim_ == Claim::WhileOnStage && !closed_ && !isTouchRegistered()) registerTouch();
    AlphaLayer::onEnter();
}

// Only a WhileOnStage dialog claims again in onEnter; one that claimed at its creation stays
// without a claim after leaving the stage.
void ModalView::onExit() {
    unregisterTouch();
    AlphaLayer::onExit();
}

void ModalView::registerTouch() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, priority_, true);
}

void ModalView::unregisterTouch() {
    if (engine::Director* director = engine::Director::current()) director->touchDispatcher().removeDelegate(this);
}

bool ModalView::isTouchRegistered() const {
    engine::Director* director = engine::Director::current();
    return director && director->touchDispatcher().isRegistered(this);
}

bool ModalView::closeModal(const std::function<void()>& report, Removal removal) {
    if (closed_) return false;
    // Set before the report runs, so a listener that calls closeModal again from inside it gets
    // false and no second report.
    closed_ = true;
    engine::RefPtr<ModalView> hold(this);
    unregisterTouch();
    if (report) report();
    if (removal == Removal::Self) removeFromParent();
    return true;
}

bool ModalView::closeModal(PelkaCallBack* listener, const std::string& event, const engine::Value& object,
                           Removal removal) {
    // The captures by reference hold because the report runs before this call returns. Without a
    // listener the dialog still closes.
    return closeModal(
        [&] {
            if (listener) listener->eventFromView(event, object);
        },
        removal);
}

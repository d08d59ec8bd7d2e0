/*
 * Shows a picture button that reports a tap by handing itself to its listener, who can then read
 * the object id stored in it. Creation stores the listener; createButton adds the picture later,
 * and a tap on it runs onCellButton.
 */
#include "ui/PelkaTableViewCellButton.h"

#include "engine/nodes/Menu.h"
#include "ui/ViewHelper.h"

engine::RefPtr<PelkaTableViewCellButton> PelkaTableViewCellButton::createWithParamParent(const engine::Value& param,
                                                                                         PelkaCallBack* listener) {
    engine::RefPtr<PelkaTableViewCellButton> button(new PelkaTableViewCellButton());
    return button->initWithParamParent(param, listener) ? button : nullptr;
}

bool PelkaTableViewCellButton::initWithParamParent(const engine::Value&, PelkaCallBack* listener) {
    if (!AlphaLayer::init()) return false;
    listener_ = listener;
    return true;
}

void PelkaTableViewCellButton::createButton(const std::string& path, engine::Size size) {
    ViewHelper::setContentSize(this, size.width, size.height);
    auto button = ViewHelper::createImageButtonAsSingle(path, [this](engine::Node*) { onCellButton(); });
    // Without a picture the view keeps its size but has nothing to tap.
    if (!button) return;
    ViewHelper::setContentSizeAndScale(button, size.width, size.height);
    addChild(button);
    ViewHelper::setOrigin(button, size.width * 0.5f, size.height);
}

void PelkaTableViewCellButton::onCellButton() {
    // The listener may drop this button while handling the event, so a reference is held until the
    // call returns.
    engine::RefPtr<PelkaTableViewCellButton> hold(this);
    if (listener_) listener_->eventFromView("onCellButton", engine::Value(hold));
}

/*
 * Shows a picture that can fade in, stay and fade out, then tells its listener and removes itself
 * from its parent. A create method only loads the picture; initForDraw has to be called to start
 * the sequence.
 */
#include "ui/AutoFadeSpriteView.h"

#include <vector>

#include "engine/actions/Action.h"

engine::RefPtr<AutoFadeSpriteView> AutoFadeSpriteView::createWithTexture(engine::Texture* texture) {
    engine::RefPtr<AutoFadeSpriteView> view(new AutoFadeSpriteView());
    if (!view->init()) return nullptr;
    view->setTexture(texture);
    return view;
}

engine::RefPtr<AutoFadeSpriteView> AutoFadeSpriteView::createWithFilePath(const std::string& path) {
    engine::RefPtr<AutoFadeSpriteView> view(new AutoFadeSpriteView());
    if (!view->init()) return nullptr;
    view->setTexture(path);
    return view;
}

void AutoFadeSpriteView::initForDraw(PelkaCallBack* listener, int initialOpacity, float showTime, float fadeInTime,
                                     float fadeOutTime) {
    // A null listener leaves an earlier one in place.
    if (listener) listener_ = listener;
    setOpacity(static_cast<std::uint8_t>(initialOpacity < 0 ? 0 : initialOpacity > 255 ? 255 : initialOpacity));
    std::vector<engine::RefPtr<engine::Action>> steps;
    // Each step needs at least about 0.01 seconds: 0.005 * 100 truncates to 0 and the step is left
    // out. With no steps left, only the closing call runs.
    if (static_cast<int>(fadeInTime * 100) > 0) steps.push_back(engine::FadeTo::create(fadeInTime, 255));
    if (static_cast<int>(showTime * 100) > 0) steps.push_back(engine::DelayTime::create(showTime));
    if (static_cast<int>(fadeOutTime * 100) > 0) steps.push_back(engine::FadeTo::create(fadeOutTime, 0));
    steps.push_back(engine::CallFunc::create([this] { onDisappear(); }));
    runAction(engine::Sequence::create(std::move(steps)));
}

void AutoFadeSpriteView::onDisappear() {
    // Keeps the view alive if the listener removes it during the event.
    engine::RefPtr<AutoFadeSpriteView> hold(this);
    if (listener_) listener_->eventFromView("onAutoFadeSpriteDisappeared", engine::Value(identifier_));
    removeFromParent();
}

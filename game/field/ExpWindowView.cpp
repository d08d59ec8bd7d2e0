/*
 * Draws a window picture with one number label in front of it, and remembers the number shown so
 * that repeated updates with the same value leave the label alone.
 */
#include "field/ExpWindowView.h"

#include <string>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "ui/ViewHelper.h"

engine::RefPtr<ExpWindowView> ExpWindowView::create() {
    engine::RefPtr<ExpWindowView> view(new ExpWindowView());
    return view->init() ? view : nullptr;
}

bool ExpWindowView::init() {
    if (!AlphaLayer::init()) return false;
    ViewHelper::setContentSize(this, 182, 38);
    auto window = engine::Sprite::create("Images/main/bar_window.png");
    ViewHelper::setScale(window, 182, 38);
    ViewHelper::setOrigin(window, 0, 38);
    addChild(window);
    auto label = ViewHelper::createBMLabel("100", "app_fonts/score_font.fnt", engine::Color3B::white(), 1.2f);
    ViewHelper::setCenterAsHalfAnchor(label, 80, 26);
    addChild(label, 1, kLabelTag);
    // Must equal the label's first text: updateLabel skips equal values, so a mismatch here would
    // leave the wrong number on screen.
    shown_ = 100;
    return true;
}

void ExpWindowView::updateLabel(int n) {
    auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kLabelTag));
    if (!label || n == shown_) return;
    shown_ = n;
    label->setString(std::to_string(n));
    // Placed again after the text change so that a number of another width stays centred.
    ViewHelper::setCenterAsHalfAnchor(label, 80, 26);
}

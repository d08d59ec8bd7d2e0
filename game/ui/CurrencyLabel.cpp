/*
 * Draws a stored currency value as a label found again by its tag, so no pointer to it is kept;
 * addTo has to run before show has any effect.
 */
#include "ui/CurrencyLabel.h"

#include <string>

#include "core/PelkaGlobalData.h"
#include "ui/CurrencyWatch.h"
#include "engine/nodes/LabelBMFont.h"
#include "ui/ViewHelper.h"

void CurrencyLabel::addTo(engine::Node* window) {
    auto label = ViewHelper::createBMLabel("0", "app_fonts/score_font.fnt", engine::Color3B::white(), 1);
    if (label) window->addChild(label, 0, kTag);
}

void CurrencyLabel::show(engine::Node* window, int value) {
    auto* label = dynamic_cast<engine::LabelBMFont*>(window->getChildByTag(kTag));
    if (!label) return;
    label->setString(std::to_string(value));
    // Centred after each change because the text's width varies with its digits.
    ViewHelper::setCenter(label, 75, 15);
}

void CurrencyLabel::followStoredValue(engine::Node* window, int (*read)()) {
    CurrencyWatch::follow(window, [window, read] { show(window, read()); });
}

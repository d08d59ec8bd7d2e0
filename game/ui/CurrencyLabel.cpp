/*
 * Finds the label by its tag in whatever window it is given, so no pointer to it is kept. addTo
 * has to come before show, which otherwise does nothing.
 */
#include "ui/CurrencyLabel.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/PelkaGlobalData.h"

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
    ViewHelper::setCenter(label, 75, 15);
}

void CurrencyLabel::followStoredValue(engine::Node* window, int (*read)()) {
    // Starting from the present count means only later changes redraw, so the caller shows the
    // first value itself. The shared pointer keeps the count between frames.
    auto seen = std::make_shared<std::uint64_t>(PelkaGlobalData::getCurrencyRevision());
    window->schedule(
        [window, read, seen](float) {
            std::uint64_t revision = PelkaGlobalData::getCurrencyRevision();
            if (revision == *seen) return;
            *seen = revision;
            show(window, read());
        },
        0, "followStoredValue");
}

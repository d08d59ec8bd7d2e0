/*
 * Calls a redraw when the currency revision has moved, polled from the node's own schedule.
 */
#include "ui/CurrencyWatch.h"

#include <cstdint>

#include "core/PelkaGlobalData.h"
#include "engine/scene/Node.h"

void CurrencyWatch::follow(engine::Node* node, std::function<void()> redraw) {
    node->schedule(
        [seen = PelkaGlobalData::getCurrencyRevision(), redraw = std::move(redraw)](float) mutable {
            std::uint64_t revision = PelkaGlobalData::getCurrencyRevision();
            if (revision == seen) return;
            // Stored before the redraw, so a change the redraw itself makes is noticed next frame.
            seen = revision;
            redraw();
        },
        0, "followStoredCurrency");
}

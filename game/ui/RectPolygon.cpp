#include "ui/RectPolygon.h"

#include <algorithm>

#include "ui/ScreenLayout.h"

engine::RefPtr<RectPolygon> RectPolygon::create() {
    engine::RefPtr<RectPolygon> node(new RectPolygon());
    return node->init() ? node : nullptr;
}

bool RectPolygon::init() {
    if (!engine::DrawNode::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0, 1});
    return true;
}

void RectPolygon::drawRect(engine::Vec2 from, engine::Vec2 to, engine::Color4F fill) {
    // A draw node collects shapes, so without this a second half-transparent fill would lie over
    // the first.
    clear();
    corners_ = {engine::Vec2(from.x, from.y), engine::Vec2(to.x, from.y), engine::Vec2(to.x, to.y),
                engine::Vec2(from.x, to.y)};
    fill_ = fill;
    drawPolygon(corners_.data(), 4, fill, 0, engine::Color4F{0, 0, 0, 0});
}

void RectPolygon::drawFullRect(float alpha, engine::Color3B colour) {
    engine::Size win = ScreenLayout::windowSizeInPoints();
    // The layout area is 1.5 W high; a screen taller than that must be
    // covered too, so the top reaches past whichever is higher.
    float top = std::max(1.5f * win.width, win.height) + 250;
    // From the screen's left edge, left of the grid on a wide screen.
    drawRect({-ScreenLayout::gridLeftInPoints(), -150}, {win.width, top}, {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, alpha});
}

void RectPolygon::drawWhiteRect(engine::Size size, float alpha) {
    drawRect({0, 0}, {size.width, size.height}, {1, 1, 1, alpha});
}

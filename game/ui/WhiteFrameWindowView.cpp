/*
 * Reads size and opacity from the parameter, sets the layer's content size from them, then adds
 * the fill and the two ruled lines as children.
 */
#include "ui/WhiteFrameWindowView.h"

#include "engine/nodes/Sprite.h"
#include "ui/RectPolygon.h"
#include "ui/ScreenLayout.h"
#include "ui/ViewHelper.h"

engine::RefPtr<WhiteFrameWindowView> WhiteFrameWindowView::createWithParam(const engine::Value& param) {
    engine::RefPtr<WhiteFrameWindowView> view(new WhiteFrameWindowView());
    return view->initWithParam(param) ? view : nullptr;
}

bool WhiteFrameWindowView::initWithParam(const engine::Value& param) {
    if (!AlphaLayer::init()) return false;
    engine::Value sizeY = param.get("sizeY");
    engine::Value opacity = param.get("opacity");
    // Only an integer counts here: a float such as 280.5 falls back to 300, while opacity takes
    // either kind.
    sizeY_ = sizeY.isInt() ? sizeY.asInt() : kDefaultSizeY;
    fillOpacity_ = (opacity.isFloat() || opacity.isInt()) ? opacity.asFloat() : kDefaultOpacity;

    ViewHelper::setContentSize(this, 320, float(sizeY_));

    auto fill = RectPolygon::create();
    fill->drawWhiteRect({ScreenLayout::windowSizeInPoints().width, sizeY_ * ViewHelper::layoutScale()}, fillOpacity_);
    // The band runs from the screen's left edge to its right one, beside
    // the grid too on a wide screen.
    fill->setPosition(-ScreenLayout::gridLeftInPoints(), 0);
    addChild(fill);

    // Top edges of the 14 unit tall lines. For 300 they cover 296 to 310 and -6 to 8, so each
    // straddles an edge of the band.
    const float lineY[] = {float(sizeY_ + 10), 8};
    for (float y : lineY) {
        auto line = engine::Sprite::create("Images/util/common_window_line.png");
        if (!line) continue;
        ViewHelper::setScale(line, ScreenLayout::screenWidthInDesignUnits(), 14);
        ViewHelper::setOrigin(line, ScreenLayout::screenLeftInDesignUnits(), y);
        addChild(line);
    }
    return true;
}

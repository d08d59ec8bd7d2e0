#include "shop/PurchaseConnectionLoadingView.h"

#include <cstdint>

#include "core/PelkaUtil.h"
#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"
#include "ui/ScreenLayout.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;

RefPtr<PurchaseConnectionLoadingView> PurchaseConnectionLoadingView::create() {
    RefPtr<PurchaseConnectionLoadingView> view(new PurchaseConnectionLoadingView());
    view->init();
    return view;
}

bool PurchaseConnectionLoadingView::init() {
    initModal();
    engine::Sprite* picture = addPicture(kLoadingImage, 320, 568, 0, PelkaUtil::convert480HeightToScreenHeight(480),
                                         kPictureTag);
    picture->setOpacity(0);
    ViewHelper::viewFade(picture, 0.2f, true);
    // The picture is drawn for the 320 x 568 grid and the store's dialog may
    // stand moved up or down; its edge colour continues a screen's height
    // past both edges, fading in with it, so the cover reaches every edge.
    const float screen = ScreenLayout::screenTopInDesignUnits();
    for (bool below : {false, true})
        if (engine::Sprite* band = ViewHelper::extendPictureEdge(picture, below, screen)) {
            const std::uint8_t alpha = band->getOpacity();
            band->setOpacity(0);
            band->runAction(engine::FadeTo::create(0.2f, alpha));
        }
    return true;
}

void PurchaseConnectionLoadingView::onClosePurchaseConnectionLoadingView() {
    closeModal();
}

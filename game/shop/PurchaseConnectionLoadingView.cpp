#include "shop/PurchaseConnectionLoadingView.h"

#include "core/PelkaUtil.h"
#include "engine/nodes/Sprite.h"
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
    return true;
}

void PurchaseConnectionLoadingView::onClosePurchaseConnectionLoadingView() {
    closeModal();
}

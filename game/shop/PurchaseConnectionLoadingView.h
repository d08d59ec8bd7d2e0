#pragma once
// The cover the dia store puts over everything while the app store works:
// the loading picture over the whole screen, claiming every touch until
// the store's outcome closes it.
#include "shop/ShopModalView.h"

class PurchaseConnectionLoadingView : public ShopModalView {
public:
    static constexpr int kPictureTag = 10024;
    static constexpr const char* kLoadingImage = "Images/common/common_loading_image.png";

    static engine::RefPtr<PurchaseConnectionLoadingView> create();

    // Unregisters and removes the cover.
    void onClosePurchaseConnectionLoadingView();

protected:
    PurchaseConnectionLoadingView() = default;
    bool init() override;
};

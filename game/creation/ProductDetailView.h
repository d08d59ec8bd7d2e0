#pragma once
// The full-screen page of one product: picture, name, experience, the
// materials of its recipe and its description, with a close button. The
// creation scene shows it after a successful creation, the dictionary on
// request. Built from a parameter record {"objId": product id} ("drawType"
// may be present and changes nothing) and a listener that may be absent.
//
// Modal: on creation it claims every touch (priority -128, swallowing); its
// close button, registered later at the same priority, is asked first.
// Closing plays the cancel sound and unregisters; with a listener the view
// reports "onCloseProductDetailView" and the listener removes it, without
// one it removes itself.
#include <string>

#include "engine/base/Value.h"
#include "ui/ModalView.h"
#include "ui/PelkaCallBack.h"

class ProductDetailView : public ModalView {
public:
    static constexpr const char* kCloseEvent = "onCloseProductDetailView";
    static constexpr const char* kCloseButtonPicture = "Images/util/button_tape/tape_button_close.png";
    static constexpr const char* kSeparatorPicture = "Images/util/common_separete_line.png";
    static constexpr const char* kFontFile = "app_fonts/score_font.fnt";

    // Children by tag.
    static constexpr int kBackgroundTag = 10024;
    static constexpr int kPictureTag = 10025;      // the ProductImageView
    static constexpr int kNameTag = 10026;
    static constexpr int kExpTag = 10027;
    static constexpr int kHeadingTag = 10028;
    static constexpr int kSeparatorTag = 10029;
    static constexpr int kDescriptionTag = 10030;
    static constexpr int kCloseButtonTag = 10031;
    // + the material type 1..4, for the materials the recipe needs.
    static constexpr int kMaterialIconTagBase = 10040;
    static constexpr int kMaterialAmountTagBase = 10050;

    static engine::RefPtr<ProductDetailView> createWithParamParent(const engine::Value& record,
                                                                   PelkaCallBack* listener);

    void onCloseProductDetailView();

    int getProductId() const { return productId_; }

protected:
    ProductDetailView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    void addMaterials(const std::string& recipe, float y);

    PelkaCallBack* listener_ = nullptr;
    int productId_ = 0;
};

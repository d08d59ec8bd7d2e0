/*
 * Builds the page of one product from its master row and closes it again. The product id comes
 * from the record, the row is looked up by that id, and its columns fill the page from top to
 * bottom: 1 the name, 6 the experience, 7 the recipe, 8 the description. Except for the close
 * button, the content hangs from one height y, so it moves as a block with the screen's height.
 * Closing ends in the modal base class, with the listener deciding who removes the page.
 */
#include "creation/ProductDetailView.h"

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/TextNumber.h"
#include "creation/ProductImageView.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/MaterialTypeIcon.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr engine::Color3B kExpColour{255, 180, 180};
// The first shown material stands at 80 and each further one 48 to the right, so four end at 80 +
// 3 x 48 = 224.
constexpr float kMaterialStartX = 80;
constexpr float kMaterialStepX = 48;
}  // namespace

RefPtr<ProductDetailView> ProductDetailView::createWithParamParent(const Value& record, PelkaCallBack* listener) {
    RefPtr<ProductDetailView> view(new ProductDetailView());
    return keepIfInitialised(view, view->initWithParamParent(record, listener));
}

// The modal base must be set up first; if that fails nothing is built and the creator gets false.
// A missing picture or label later on leaves only that part out, and the page still opens.
bool ProductDetailView::initWithParamParent(const Value& record, PelkaCallBack* listener) {
    if (!initModal()) return false;
    // Kept as a plain pointer, not owned: the listener has to stay alive until the page is closed.
    listener_ = listener;
    productId_ = record.get("objId").asInt(0);
    Value row = PelkaGlobalData::getProductInfoFromId(productId_);
    if (!row.isArray()) {
        // Still a page that can be closed: a creation must be able to end.
        engine::log("ProductDetailView: no product row for id %d", productId_);
        // The column reads below then run on an empty array, so they rely on a missing column
        // still giving a value that can be read as text.
        row = Value::array();
    }
    // Cut to a whole unit before the offsets are applied, so the parts placed from y share the
    // same base.
    const float y = static_cast<float>(static_cast<int>(PelkaUtil::convert480HeightToScreenHeight(300)));

    // The paper in its own place: larger than the screen on every side, tall screens included.
    if (RefPtr<engine::Sprite> paper = ViewHelper::createCommonBgPaper()) addChild(paper, 0, kBackgroundTag);

    if (RefPtr<ProductImageView> picture =
            ProductImageView::createProductImageFromId(productId_, ProductImageView::kDrawTypeDetail)) {
        // The detail picture is 140 x 140, so centred at y + 75 it reaches from y + 5 to y + 145
        // and stays above the name at y - 27.
        ViewHelper::setCenter(picture, 160, y + 75);
        addChild(picture, 0, kPictureTag);
    }

    if (RefPtr<engine::LabelTTF> name =
            ViewHelper::createTextLabel(row.at(1).asString(), 1, engine::Color3B::white(), 20)) {
        ViewHelper::setCenterAsHalfAnchor(name, 160, y - 27);
        addChild(name, 0, kNameTag);
    }

    // Read leniently: a text without digits counts as 0 and shows "0 Exp".
    int exp = TextNumber::toInt(row.at(6).asString());
    if (RefPtr<engine::LabelBMFont> expLabel =
            ViewHelper::createBMLabel(TextNumber::fromInt(exp) + " Exp", kFontFile, kExpColour, 1.2f)) {
        ViewHelper::setCenterAsHalfAnchor(expLabel, 160, y - 46);
        addChild(expLabel, 0, kExpTag);
    }

    if (RefPtr<engine::LabelBMFont> heading =
            ViewHelper::createBMLabel("材料", kFontFile, engine::Color3B::white(), 1.2f)) {
        ViewHelper::setOrigin(heading, 50, y - 61);
        addChild(heading, 0, kHeadingTag);
    }

    addMaterials(row.at(7).asString(), y);

    RefPtr<engine::Sprite> separator = engine::Sprite::create(kSeparatorPicture);
    ViewHelper::setScale(separator, 250, 12);
    ViewHelper::setOrigin(separator, 35, y - 83);
    addChild(separator, 0, kSeparatorTag);

    // The master row keeps the description on one line with "+" where a line break belongs.
    std::string text = PelkaUtil::changeSeparatorToChLine(row.at(8).asString(), "+").asString();
    if (RefPtr<engine::LabelTTF> description = ViewHelper::createTextLabel(text, 1, engine::Color3B::white(), 14)) {
        description->setHorizontalAlignment(engine::TextAlignment::Left);
        // Anchored at its top edge, the text grows downwards from y - 100 however many lines it
        // has; a centred anchor would push long texts up over the separator.
        description->setAnchorPoint({0.5f, 1});
        ViewHelper::setOriginWithOutAnchor(description, 160, y - 100);
        addChild(description, 0, kDescriptionTag);
    }

    // The handler captures a plain this. The button is a child of the page, so a counted reference
    // here would make the two keep each other alive.
    if (RefPtr<engine::Menu> close = ViewHelper::createImageButtonAsSingle(
            kCloseButtonPicture, [this](engine::Node*) { onCloseProductDetailView(); })) {
        ViewHelper::setScale(close, 113.4f, 56.7f);
        // Its lower edge clears the banner's top (50) by one unit.
        float closeY = static_cast<float>(static_cast<int>(PelkaUtil::convert480HeightToScreenHeight(90) - 90) + 108);
        ViewHelper::setCenterAsHalfAnchor(close, 225, closeY);
        addChild(close, 1, kCloseButtonTag);
    }
    return true;
}

// Turns a recipe such as "2+0+1+0" into icons with amounts. Here type 1 goes to x = 80 with "x2"
// and type 3 to x = 128 with "x1"; types 2 and 4 get no child at all, so a lookup by their tags
// finds nothing.
void ProductDetailView::addMaterials(const std::string& recipe, float y) {
    Value amounts = PelkaUtil::splitString(recipe, "+");
    float x = kMaterialStartX;
    for (int type = 1; type <= PelkaGlobalData::kMaterialTypeCount; ++type) {
        int amount = TextNumber::toInt(amounts.at(type - 1).asString());
        // Skipped before x moves on, so an unneeded material leaves no gap in the row.
        if (amount < 1) continue;
        if (RefPtr<MaterialTypeIcon> icon = MaterialTypeIcon::create(type, MaterialTypeIcon::kIconTypeProductDetail)) {
            ViewHelper::setOrigin(icon, x, y - 57);
            addChild(icon, 0, kMaterialIconTagBase + type);
        }
        std::string caption = "x";  // appended, not "x" + ...: GCC 12 warns falsely on that form
        caption += TextNumber::fromInt(amount);
        if (RefPtr<engine::LabelBMFont> label =
                ViewHelper::createBMLabel(caption, kFontFile, engine::Color3B::white(), 1)) {
            ViewHelper::setCenterAsHalfAnchor(label, x + 33, y - 72);
            addChild(label, 0, kMaterialAmountTagBase + type);
        }
        // Moves on even when the icon or the label could not be made, which keeps the later
        // materials in their places.
        x += kMaterialStepX;
    }
}

void ProductDetailView::onCloseProductDetailView() {
    // A second tap while the page is still on the stage must neither play the sound nor report the
    // closing again.
    if (isClosed()) return;
    PelkaSoundManager::playCancelButtonSound();
    // With a listener, the listener takes the page off the stage.
    closeModal(listener_, kCloseEvent, Value(), listener_ ? Removal::ByListener : Removal::Self);
}

/*
 * Builds a reusable card of the product strip and refills it from a product row. initCell adds the
 * child nodes once, with empty texts and hidden material rows; reDrawCell then finds them by tag,
 * works out the needed amounts and lays out the rows that are used. The tags are the only link
 * between the two, so initCell has to run before the first reDrawCell, which skips a child it
 * cannot find.
 */
#include "field/ProductsSideTableViewCell.h"

#include <algorithm>

#include <string>

#include "core/PelkaUtil.h"
#include "core/TextNumber.h"
#include "creation/ProductImageView.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "ui/MaterialTypeIcon.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {

constexpr const char* kFontFile = "app_fonts/score_font.fnt";

// The cast gives null for a missing node as well as for a node of another type, so callers can
// pass getChildByTag's result unchecked. Comparing first leaves the label alone when a reused cell
// gets the same text again.
template <class Label>
void setTextIfChanged(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(node); label && label->getString() != text) label->setString(text);
}

}  // namespace

RefPtr<ProductsSideTableViewCell> ProductsSideTableViewCell::create() {
    RefPtr<ProductsSideTableViewCell> cell(new ProductsSideTableViewCell());
    // Only init() runs here; the caller still has to call initCell to give the cell its size and
    // children.
    return cell->init() ? cell : nullptr;
}

// Call it once per cell: a second call would add another set of children under the same tags.
// `size` sets only the cell's own size, while the children stand at fixed design units.
void ProductsSideTableViewCell::initCell(engine::Size size) {
    setContentSize(size);
    setAnchorPoint({0, 1});
    ignoreAnchorPointForPosition(false);

    // Product 0 is a placeholder until the first reDrawCell brings the row's real id.
    if (RefPtr<ProductImageView> picture =
            ProductImageView::createProductImageFromId(0, ProductImageView::kDrawTypeProductCell)) {
        ViewHelper::setOrigin(picture, 18, 166);
        addChild(picture, 0, kPictureTag);
    }
    RefPtr<engine::Sprite> window = engine::Sprite::create("Images/util/category_window_small.png");
    // The name plate holds two lines of a long name.
    ViewHelper::setScale(window, 72, 30);
    ViewHelper::setCenterAsHalfAnchor(window, 45, 86);
    addChild(window);

    RefPtr<engine::LabelBMFont> exp = ViewHelper::createBMLabel("", kFontFile, engine::Color3B::white(), 0.75f);
    ViewHelper::setCenterAsHalfAnchor(exp, 45, 106);
    addChild(exp, 1, kExpTag);
    RefPtr<engine::LabelTTF> name = ViewHelper::createTextLabel("", 1, engine::Color3B::white(), 9);
    ViewHelper::setCenterAsHalfAnchor(name, 45, 86);
    addChild(name, 1, kNameTag);

    // Each material type k gets an icon and an amount label at fixed tags, so type 3 has 10032 and
    // 10042. They have no place yet, because that depends on how many materials a product needs.
    for (int k = 1; k <= 4; ++k) {
        if (RefPtr<MaterialTypeIcon> icon = MaterialTypeIcon::create(k, MaterialTypeIcon::kIconTypeProductCell)) {
            icon->setVisible(false);
            addChild(icon, 1, kFirstIconTag + k - 1);
        }
        RefPtr<engine::LabelBMFont> amount = ViewHelper::createBMLabel("", kFontFile, engine::Color3B::white(), 0.9f);
        amount->setAnchorPoint({0, 0.5f});  // stands on its row's middle line
        amount->setVisible(false);
        addChild(amount, 1, kFirstAmountTag + k - 1);
    }
    RefPtr<engine::Sprite> notEnough = engine::Sprite::create("Images/main/not_enought_material_msg.png");
    ViewHelper::setScale(notEnough, 60, 36);
    ViewHelper::setCenterAsHalfAnchor(notEnough, 45, 135);
    notEnough->setVisible(false);
    addChild(notEnough, 2, kNotEnoughTag);
}

void ProductsSideTableViewCell::reDrawCell(const Value& row, engine::Size, const std::array<int, 5>& stocks) {
    // Columns used from the row: 0 id, 1 name, 6 experience, 7 material amounts joined by "+".
    int id = TextNumber::toInt(row.at(0).asString());
    // The picture is redrawn only for another product, which spares the work when a cell is
    // refilled with the same one.
    if (auto* picture = dynamic_cast<ProductImageView*>(getChildByTag(kPictureTag)); picture && picture->getProductId() != id)
        picture->reDrawProductImage(id);
    setTextIfChanged<engine::LabelBMFont>(getChildByTag(kExpTag), std::to_string(TextNumber::toInt(row.at(6).asString())) + "Exp");
    if (engine::Node* exp = getChildByTag(kExpTag)) ViewHelper::setCenterAsHalfAnchor(exp, 45, 106);
    setTextIfChanged<engine::LabelTTF>(getChildByTag(kNameTag), row.at(1).asString());

    // The position in the list is the material type: "2+0+1" gives the amounts {2, 0, 1, 0} and
    // two shown rows. Types missing at the end stay 0 and parts after the fourth are ignored.
    Value parts = PelkaUtil::splitString(row.at(7).asString(), "+");
    std::array<int, 4> amounts{};
    bool enough = true;
    int shown = 0;
    for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
        amounts[i] = TextNumber::toInt(parts.at(i).asString());
        // Amounts count from 0 but stocks from 1, hence i + 1. One short material is enough to
        // bring up the mark.
        if (amounts[i] > stocks[i + 1]) enough = false;
        if (amounts[i] != 0) ++shown;
    }

    // The material rows share the band between the cell's bottom and its name
    // plate, four rows included; each row's picture and "x n" stand on the
    // row's middle line. The picture of a product cell's icon is centred on
    // the icon's lower-left corner, so the icon's top left goes one icon size
    // above the row's middle; with four rows the icons shrink to the row.
    constexpr float kBandTop = 72, kBandHeight = 69, kIconSize = 27, kPictureX = 24, kAmountX = 40;
    // One or two rows use the full step of 24, three get 23 and four get 17.25. The icon scale
    // follows: 1 at step 24, 26/27 at 23 and 0.75 at 17.25. With nothing shown the division is
    // avoided, and the scale goes unused.
    const float step = shown == 0 ? 0 : std::min(24.0f, kBandHeight / float(shown));
    const float iconScale = std::min(1.0f, (step + 3) / kIconSize);
    int shownRow = 0;
    for (int k = 1; k <= 4; ++k) {
        engine::Node* icon = getChildByTag(kFirstIconTag + k - 1);
        engine::Node* label = getChildByTag(kFirstAmountTag + k - 1);
        int amount = amounts[size_t(k - 1)];
        // An unneeded material is hidden and takes no row, since shownRow does not advance.
        // "0+3+0+1" puts type 2 in the first row and type 4 in the second.
        if (amount == 0) {
            if (icon) icon->setVisible(false);
            if (label) label->setVisible(false);
            continue;
        }
        // With two rows the middles are 60 and 36; with four they run from 63.375 down to 11.625,
        // inside the band that ends at 3.
        const float middle = kBandTop - step * (float(shownRow) + 0.5f);
        ++shownRow;
        if (icon) {
            icon->setVisible(true);
            icon->setScale(iconScale);
            ViewHelper::setOrigin(icon, kPictureX, middle + kIconSize * iconScale);
        }
        if (label) {
            label->setVisible(true);
            setTextIfChanged<engine::LabelBMFont>(label, "x " + std::to_string(amount));
            label->setPosition(ViewHelper::getScalePos(kAmountX, middle));
        }
    }
    // Set in both directions, so a reused cell also loses the mark of its former product.
    if (engine::Node* notEnough = getChildByTag(kNotEnoughTag)) notEnough->setVisible(!enough);
}

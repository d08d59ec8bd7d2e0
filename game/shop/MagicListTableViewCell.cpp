/*
 * Draws one row of the score book and passes on taps on its purchase button. initCell creates the
 * child nodes once, without a row's data, and reDrawCell then finds them by tag and fills, places,
 * shows or hides them for a given row. Cells are reused for other rows, so whatever differs
 * between rows has to be set on each redraw, in both directions. A tap arrives in eventFromView as
 * the button object and leaves for the list as a score id.
 */
#include "shop/MagicListTableViewCell.h"

#include <cstdio>

#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "creation/ProductImageView.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "ui/PelkaTableViewCellButton.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr const char* kScoreFont = "app_fonts/score_font.fnt";
constexpr engine::Color3B kPriceColour{255, 200, 200};
constexpr engine::Color3B kNotMadeTint{40, 40, 40};

RefPtr<engine::Sprite> stretchedPicture(const char* path, float w, float h) {
    RefPtr<engine::Sprite> picture = engine::Sprite::create(path);
    ViewHelper::setScale(picture, w, h);
    // The upper left corner becomes the anchor, so pictures of different heights line up by their
    // top edges.
    picture->setAnchorPoint({0, 1});
    return picture;
}
}  // namespace

RefPtr<MagicListTableViewCell> MagicListTableViewCell::create() {
    RefPtr<MagicListTableViewCell> cell(new MagicListTableViewCell());
    cell->init();
    return cell;
}

// The width comes in screen units and is divided by the layout scale, while the height is already
// in design units. The list is kept as a plain pointer and is not owned.
void MagicListTableViewCell::initCell(engine::Size size, PelkaCallBack* list) {
    list_ = list;
    ViewHelper::setContentSize(this, size.width / ViewHelper::layoutScale(), size.height);
    if (auto title = ViewHelper::createBMLabel("", kScoreFont, engine::Color3B::white(), 1)) addChild(title, 0, kTitleTag);
    if (auto picture = ProductImageView::createProductImageFromId(0, ProductImageView::kDrawTypeScoreBook))
        addChild(picture, 0, kPictureTag);
    addChild(stretchedPicture("Images/util/common_separete_line.png", 240, 7), 0, kSeparatorTag);
    addChild(stretchedPicture("Images/common/common_money_icon.png", 20, 20), 0, kHeartIconTag);
    if (auto price = ViewHelper::createBMLabel("", kScoreFont, kPriceColour, 1)) addChild(price, 0, kPriceTag);
    addChild(stretchedPicture("Images/common/common_purchase_icon.png", 20, 20), 0, kDiaIconTag);
    addChild(stretchedPicture(kOwnedStampImage, 70, 20), 0, kOwnedStampTag);
    // The button gets this cell as its listener, not the list, so that eventFromView can turn the
    // button into an id.
    if (auto button = PelkaTableViewCellButton::createWithParamParent(Value(), this)) {
        button->createButton("Images/util/button_tape/tape_button_purchase.png", {80, 40});
        addChild(button, 0, kPurchaseButtonTag);
    }
}

// Heights are measured down from the row's top: the title's h - 15 is 185 in a first row of 200
// units and 65 in one of 80. Columns 0 and 5 supply the id and the price.
void MagicListTableViewCell::reDrawCell(const Value& row, engine::Size size, bool isFirst) {
    productId_ = TextNumber::toInt(row.at(0).asString());
    int price = TextNumber::toInt(row.at(5).asString());
    float h = size.height;
    bool allScores = productId_ == kAllScoresId;
    bool made = PelkaUtil::getIntValueUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, productId_)) != 0;
    bool bought = !PelkaUtil::getValueFromUserDetaul(
                       SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, productId_),
                       PelkaUtil::kValueKindString)
                       .isNull();
    // Either way of getting a score counts as owned, which swaps the purchase button for the
    // stamp. The picture's tint below depends on made alone.
    bool owned = bought || made;

    // Large enough for both labels: the longer one, the all-scores price, takes at most 41 bytes
    // in UTF-8 plus the terminator, even with an 11-character number.
    char text[64];
    if (auto* title = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kTitleTag))) {
        if (allScores)
            std::snprintf(text, sizeof text, "すべての楽譜");
        else
            std::snprintf(text, sizeof text, "No.%dの楽譜", productId_);
        // Setting the text only when it differs spares the label needless work while rows scroll
        // by.
        if (title->getString() != text) title->setString(text);
        // Beside the picture, not over it.
        title->setAnchorPoint({0, 0.5f});
        ViewHelper::setOriginWithOutAnchor(title, 108, h - 15);
    }
    if (auto* picture = dynamic_cast<ProductImageView*>(getChildByTag(kPictureTag))) {
        picture->reDrawProductImage(productId_);
        ViewHelper::setOrigin(picture, 50, h - 10);
        // A score that was bought but whose product is not yet made keeps the dark tint; the
        // all-scores picture is shown in full colour regardless.
        picture->setProductColor(allScores || made ? engine::Color3B::white() : kNotMadeTint);
    }
    if (engine::Node* heart = getChildByTag(kHeartIconTag)) ViewHelper::setOrigin(heart, 110, h - 35);
    // The dia icon has the heart's place and size and was added after it, so it takes the heart's
    // spot in the all-scores row and is hidden in the others.
    if (engine::Node* dia = getChildByTag(kDiaIconTag)) {
        ViewHelper::setOrigin(dia, 110, h - 35);
        dia->setVisible(allScores);
    }
    if (auto* priceLabel = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kPriceTag))) {
        // The second line of the all-scores price begins with an ideographic space.
        std::snprintf(text, sizeof text, allScores ? "%d消費\n\u3000(特殊アイテム)" : "%d", price);
        if (priceLabel->getString() != text) priceLabel->setString(text);
        // The all-scores price's two lines are drawn smaller so that they end
        // before the 購入 button (whole size they ran 22 units under it).
        priceLabel->setScale(allScores ? 0.78f : 1.0f);
        // 4 units lower than the icon's top, so the all-scores row's second
        // line stays clear of the 購入 button's lower edge.
        ViewHelper::setOrigin(priceLabel, 130, h - 40);
    }
    if (auto* button = dynamic_cast<PelkaTableViewCellButton*>(getChildByTag(kPurchaseButtonTag))) {
        // Without this a reused cell would report the id of the row it showed before.
        button->setObjId(productId_);
        ViewHelper::setOrigin(button, size.width * 0.66f, h - 10);
        button->setVisible(!owned);
    }
    if (engine::Node* stamp = getChildByTag(kOwnedStampTag)) {
        ViewHelper::setOrigin(stamp, 30, h + 8);
        stamp->setVisible(owned);
    }
    if (engine::Node* separator = getChildByTag(kSeparatorTag)) {
        ViewHelper::setOrigin(separator, 40, 10);
        // The first row goes without the line; a cell reused further down needs it switched on
        // again.
        separator->setVisible(!isFirst);
    }
}

// Other events are ignored, as is an object that is not a cell button. The id is read from the
// button at the time of the tap, so it is the one set by the latest redraw: a tap on the row of
// score 12 sends "onMagicPurchased" with 12.
void MagicListTableViewCell::eventFromView(const std::string& name, const Value& object) {
    if (name != "onCellButton") return;
    auto* button = object.asObjectOf<PelkaTableViewCellButton>();
    if (!button || !list_) return;
    list_->eventFromView("onMagicPurchased", Value(button->getObjId()));
}

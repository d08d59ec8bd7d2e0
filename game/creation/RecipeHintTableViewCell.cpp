/*
 * Draws one row of the hint list and passes on the tap on its buy button. The work is split so
 * that cells can be reused: initCell adds every child a row could need, and reDrawCell then only
 * sets texts, places and visibility for the row at hand. A revealed row shows its materials, a
 * hidden one the price and, where the product can be bought, the button. The button reports to the
 * cell, which sends the product id on to the table's view.
 */
#include "creation/RecipeHintTableViewCell.h"

#include "core/PelkaGlobalData.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "core/PelkaUtil.h"
#include "creation/RecipeHintTableView.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "ui/PelkaTableViewCellButton.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr const char* kFontFile = "app_fonts/score_font.fnt";
constexpr engine::Color3B kPriceColour{255, 200, 200};
// Slightly less than the 32 units the row height allows for each material, so the lines stay
// inside the cell.
constexpr float kMaterialStepY = 30;
}  // namespace

// Gives an empty cell; initCell must follow before reDrawCell has any children to fill.
RefPtr<RecipeHintTableViewCell> RecipeHintTableViewCell::create() {
    RefPtr<RecipeHintTableViewCell> cell(new RecipeHintTableViewCell());
    return cell->init() ? cell : nullptr;
}

// To be called once per cell, since a second call would add a second child under each tag. The
// size is not read, and places are left to reDrawCell because they depend on the row's height. The
// table's view is kept as a plain pointer and must outlive the cell's taps.
void RecipeHintTableViewCell::initCell(engine::Size, PelkaCallBack* tableView) {
    tableView_ = tableView;
    const engine::Color3B white = engine::Color3B::white();

    if (RefPtr<engine::LabelBMFont> number = ViewHelper::createBMLabel("No.", kFontFile, white, 1)) {
        number->setAnchorPoint({0.5f, 1});
        addChild(number, 0, kNumberTag);
    }
    RefPtr<engine::Sprite> separator = engine::Sprite::create("Images/util/common_separete_line.png");
    ViewHelper::setScale(separator, 240, 7);
    separator->setAnchorPoint({0, 1});
    addChild(separator, 0, kSeparatorTag);

    RefPtr<engine::Sprite> done = engine::Sprite::create("Images/util/zumi_icon.png");
    ViewHelper::setScale(done, 70, 20);
    done->setAnchorPoint({0, 1});
    addChild(done, 1, kDoneMarkTag);

    if (RefPtr<engine::LabelBMFont> price = ViewHelper::createBMLabel("", kFontFile, kPriceColour, 1.1f)) {
        price->setAnchorPoint({0, 1});
        addChild(price, 0, kPriceTag);
    }
    // The cell itself is the button's listener, so a tap arrives in eventFromView below.
    if (RefPtr<PelkaTableViewCellButton> buy = PelkaTableViewCellButton::createWithParamParent(Value(), this)) {
        buy->createButton("Images/util/button_tape/tape_button_purchase.png", {80, 40});
        addChild(buy, 1, kBuyButtonTag);
    }
    // An icon and an amount for each material type, needed or not, because the next row shown in
    // this cell may need others.
    for (int type = 1; type <= PelkaGlobalData::kMaterialTypeCount; ++type) {
        RefPtr<engine::Sprite> icon = engine::Sprite::create(PelkaGlobalData::getMaterialTypeImageName(type));
        ViewHelper::setScale(icon, 30, 30);
        icon->setAnchorPoint({0, 1});
        addChild(icon, 0, kMaterialIconTagBase + type);
        if (RefPtr<engine::LabelBMFont> amount = ViewHelper::createBMLabel("", kFontFile, white, 1.1f)) {
            amount->setAnchorPoint({0, 1});
            addChild(amount, 0, kMaterialAmountTagBase + type);
        }
    }
}

// Sets the text only when it differs, which spares the label a rebuild when a reused cell shows
// the same text again. A missing label is passed over.
void RecipeHintTableViewCell::setText(engine::LabelBMFont* label, const std::string& text) {
    if (label && label->getString() != text) label->setString(text);
}

// Everything that differs between rows has to be set here in both directions, shown and hidden, or
// a reused cell keeps traces of its former row. Most parts are placed from the top edge h, so the
// extra room of the first row falls below them.
void RecipeHintTableViewCell::reDrawCell(const Value& row, engine::Size size, bool isFirst) {
    const float h = size.height;
    const int id = TextNumber::toInt(row.at(0).asString());

    if (auto* number = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kNumberTag))) {
        setText(number, "No." + TextNumber::fromInt(id));
        ViewHelper::setOriginWithOutAnchor(number, 160, h - 15);
    }
    if (engine::Node* done = getChildByTag(kDoneMarkTag)) {
        // Shown for a created product only; a hint that was merely bought is revealed without this
        // mark.
        done->setVisible(!PelkaUtil::getValueFromUserDetaul(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id),
                                                           PelkaUtil::kValueKindInteger)
                              .isNull());
        ViewHelper::setOrigin(done, 30, h + 8);
    }

    auto* price = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kPriceTag));
    auto* buy = dynamic_cast<PelkaTableViewCellButton*>(getChildByTag(kBuyButtonTag));
    const bool revealed = RecipeHintTableView::isHintRevealed(id);
    // Moves down only for shown materials. For amounts 2, 0, 1, 0 in a cell 114 high, type 1 is
    // placed at 77 and type 3 at 47, with no gap for type 2.
    float y = h - 37;
    for (int type = 1; type <= PelkaGlobalData::kMaterialTypeCount; ++type) {
        engine::Node* icon = getChildByTag(kMaterialIconTagBase + type);
        auto* amount = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kMaterialAmountTagBase + type));
        // Column 0 is the id, so the amount of a type stands in the column with the type's own
        // number.
        const std::string& needed = row.at(type).asString();
        const bool shown = revealed && needed != "0";
        // Set before the skip below, so that an icon left over from a former row is hidden too.
        if (icon) icon->setVisible(shown);
        if (amount) amount->setVisible(shown);
        if (!shown) continue;
        if (icon) ViewHelper::setOrigin(icon, 35, y);
        if (amount) {
            setText(amount, "が" + needed + "個必要。");
            ViewHelper::setOrigin(amount, 68, y - 5);
        }
        y -= kMaterialStepY;
    }

    // A score whose product has no row cannot be bought: no price, no button.
    const Value product = revealed ? Value() : PelkaGlobalData::getProductInfoFromId(id);
    // The price is column 5, so the row needs at least six columns to be offered.
    const bool forSale = product.isArray() && product.size() > 5;
    if (price) price->setVisible(!revealed);
    if (buy) buy->setVisible(!revealed && forSale);
    if (!revealed) {
        if (price) {
            const int cost = forSale ? TextNumber::toInt(product.at(5).asString()) : 0;
            // A price of 30 gives "？？？ (ハート30で購入)"; without a product row only the question marks
            // remain.
            setText(price, forSale ? "？？？ (ハート" + TextNumber::fromInt(cost) + "で購入)" : std::string("？？？"));
            ViewHelper::setOrigin(price, 40, h - 45);
        }
        if (buy && forSale) {
            // The button is reused with the cell, so it must get the id of this row or a tap would
            // buy the former one.
            buy->setObjId(id);
            ViewHelper::setOrigin(buy, 225, h - 30);  // right of the price text
        }
    }

    if (engine::Node* separator = getChildByTag(kSeparatorTag)) {
        // The first row of the list goes without its line.
        separator->setVisible(!isFirst);
        ViewHelper::setOrigin(separator, 40, 10);
    }
}

// Translates the button's event, which carries the button, into one that carries the product id.
// The view reloads its table within the last call and may redraw this very cell, so the id is read
// beforehand and nothing follows.
void RecipeHintTableViewCell::eventFromView(const std::string& name, const Value& object) {
    if (name != "onCellButton" || !tableView_) return;
    auto* button = object.asObjectOf<PelkaTableViewCellButton>();
    if (!button) return;
    tableView_->eventFromView("onMagicPurchased", Value(button->getObjId()));
}

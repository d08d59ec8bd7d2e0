/*
 * Shows the found products in a horizontal table and passes the player's choices to the owner. The
 * view is its own table's data source and delegate: calcData turns the product table into rows_,
 * and the cells are drawn from rows_ and from a copy of the material stocks. That copy also
 * decides whether a product can be chosen, so it has to be taken again whenever the stocks change,
 * followed by a redraw. Choosing a product leaves the panel open, while closing reports to the
 * owner and then removes the view.
 */
#include "field/ProductsSideTableView.h"

#include <string>

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "field/ProductsSideTableViewCell.h"
#include "ui/AutoFadeSpriteView.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
// The close and recover buttons stand this much higher than written, so that
// their lower edges clear the first row's product pictures (they covered
// their tops by up to 7 units).
constexpr float kButtonsLift = 8;
}  // namespace

RefPtr<ProductsSideTableView> ProductsSideTableView::createWithParamParent(const Value& record,
                                                                           PelkaCallBack* callBack) {
    RefPtr<ProductsSideTableView> view(new ProductsSideTableView());
    return view->initWithParamParent(record, callBack) ? view : nullptr;
}

bool ProductsSideTableView::initWithParamParent(const Value&, PelkaCallBack* callBack) {
    if (!engine::Layer::init()) return false;
    const float s = ViewHelper::layoutScale();
    callBack_ = callBack;
    sortMode_ = kSortByExp;
    setCurrentMaterialStocks();
    const engine::Size tableSize{320 * s, 170 * s};
    cellSize_ = {80 * s, 170 * s};

    RefPtr<engine::Sprite> background = engine::Sprite::create("Images/main/live_window.png");
    ViewHelper::setScale(background, 350, 300);
    ViewHelper::setOrigin(background, -15, 280);
    addChild(background);

    // The rows, like the stocks and the cell size above, must be ready before the table loads,
    // since it asks this object for all of them.
    calcData();
    setContentSize(tableSize);
    RefPtr<engine::TableView> table = engine::TableView::create(this, tableSize, engine::ScrollDirection::Horizontal);
    table->setDelegate(this);
    // Raises the table by 0.6 of its own height, which is 102 design units.
    table->setPosition(5, 0.6f * 170 * s);
    addChild(table, 1, kTableTag);
    table->reloadData();

    static const char* const kSortImages[] = {"Images/main/sort_button_exp.png", "Images/main/sort_button_id.png",
                                              "Images/main/sort_button_kana.png"};
    for (int i = 0; i < 3; ++i) {
        // The button carries i as its tag, which onSort turns into the mode i + 1. The menu around
        // it gets a separate tag below, for finding it among the children.
        RefPtr<engine::Menu> sort =
            ViewHelper::createImageButtonAsSingleWithTag(kSortImages[i], [this](engine::Node* sender) { onSort(sender); }, i);
        ViewHelper::setScale(sort, 85, 40);
        // Three across the screen above the banner.
        ViewHelper::setCenter(sort, 97.5f + 105.0f * float(i), 97);
        addChild(sort, 2, kFirstSortButtonTag + i);
    }

    RefPtr<engine::Menu> close = ViewHelper::createImageButtonAsSingle(
        "Images/main/farm_feed_cancel.png", [this](engine::Node*) { onCancelProductsSelect(); });
    ViewHelper::setScale(close, 110, 50);
    // Starts at x 400, to the right of the 320-wide table, and slides in to 258. The refill button
    // below comes from the left in the same way, from -400 to 76.
    ViewHelper::setOrigin(close, 400, kButtonsLift + 345);
    addChild(close, 2, kCloseButtonTag);
    engine::Vec2 closeTo = ViewHelper::getScalePos(258, kButtonsLift + 345);
    ViewHelper::viewMove(close, 0.2f, closeTo.x, closeTo.y);

    RefPtr<engine::Menu> recover = ViewHelper::createImageButtonAsSingle(
        "Images/main/farm_recover_button.png", [this](engine::Node*) { onUseDiaForRecover(); });
    ViewHelper::setScale(recover, 143, 60);
    ViewHelper::setOrigin(recover, -400, kButtonsLift + 355);
    addChild(recover, 2, kRecoverButtonTag);
    engine::Vec2 recoverTo = ViewHelper::getScalePos(76, kButtonsLift + 355);
    ViewHelper::viewMove(recover, 0.2f, recoverTo.x, recoverTo.y);
    return true;
}

engine::TableView* ProductsSideTableView::getTableView() const {
    return dynamic_cast<engine::TableView*>(getChildByTag(kTableTag));
}

void ProductsSideTableView::setCurrentMaterialStocks() {
    // Indexed by material type 1 to 4; element 0 stays unused.
    for (int k = 1; k <= 4; ++k) materialStocks_[size_t(k)] = PelkaGlobalData::getMaterialStock(k);
}

void ProductsSideTableView::calcData() {
    Value found = Value::array();
    const Value& products = PelkaGlobalData::getProductInfoArray();
    auto& store = engine::Platform::settings();
    for (size_t i = 0; i < products.size(); ++i) {
        const Value& row = products.at(i);
        // Column 7, the recipe, is read when a cell is chosen, so rows with fewer than 8 columns
        // are left out here.
        if (!row.isArray() || row.size() < 8) continue;
        int id = TextNumber::toInt(row.at(0).asString());
        // The presence of the key alone marks a product as found; its value is not looked at.
        if (!store.contains(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id))) continue;
        // The row is cloned because its name is replaced by the wrapped text, which must not get
        // into the shared product table.
        Value copy = row.clone();
        {
            Value wrapped =
                PelkaUtil::createChLineString(row.at(1).asString(), TextNumber::toInt(row.at(2).asString()));
            (*copy.asArray())[1] = wrapped;
        }
        found.push(copy);
    }
    // Experience sorts on column 6 and the reading on column 3 as text. Sorting by id does no
    // work: it keeps the order of the product table.
    if (sortMode_ == kSortByExp) {
        rows_ = PelkaUtil::sortInfoArray(found, 6, false);
    } else if (sortMode_ == kSortByReading) {
        rows_ = PelkaUtil::sortInfoArrayByString(found, 3, true);
    } else {
        rows_ = found;
    }
}

// For a change in which rows are shown or in their order. The stocks are not copied again, so the
// cells use the last copy.
void ProductsSideTableView::reloadTableData() {
    rows_ = Value::array();
    calcData();
    if (engine::TableView* table = getTableView()) table->reloadData();
}

void ProductsSideTableView::shouldReloadData() {
    if (engine::TableView* table = getTableView()) table->reloadData();
}

bool ProductsSideTableView::checkIsEnoughMaterialFromRecipeIds(const std::string& recipe) const {
    Value parts = PelkaUtil::splitString(recipe, "+");
    // Part i belongs to material type i + 1. With "1+0+2+0" and one unit of type 3 in stock, the
    // third part fails as 2 > 1. Parts after the fourth are ignored, and absent ones ask for
    // nothing.
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        if (TextNumber::toInt(parts.at(i).asString()) > materialStocks_[i + 1]) return false;
    return true;
}

void ProductsSideTableView::onSort(engine::Node* button) {
    int mode = (button ? button->getTag() : 0) + 1;
    PelkaSoundManager::playCommonCategoryChangeSound();
    // The current mode ends here without a rebuild, after the sound has played. A null sender
    // counts as tag 0, the experience mode.
    if (mode < kSortByExp || mode > kSortByReading || mode == sortMode_) return;
    sortMode_ = mode;
    reloadTableData();
}

int ProductsSideTableView::numberOfCellsInTableView(engine::TableView*) { return int(rows_.size()); }

engine::Size ProductsSideTableView::tableCellSizeForIndex(engine::TableView*, int) { return cellSize_; }

RefPtr<engine::TableViewCell> ProductsSideTableView::tableCellAtIndex(engine::TableView* table, int idx) {
    RefPtr<ProductsSideTableViewCell> cell = refCast<ProductsSideTableViewCell>(table->dequeueCell());
    // A new cell is set up once by initCell. Reused cells still show another product, so
    // reDrawCell runs in both cases.
    if (!cell) {
        cell = ProductsSideTableViewCell::create();
        cell->initCell(cellSize_);
    }
    cell->reDrawCell(rows_.at(size_t(idx)), cellSize_, materialStocks_);
    return cell;
}

void ProductsSideTableView::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (cell) selectCell(cell->getIdx());
}

void ProductsSideTableView::selectCell(int index) {
    if (index < 0 || size_t(index) >= rows_.size()) return;
    // The owner may remove the panel while it handles the event, so this reference keeps the view
    // valid for the steps after it.
    RefPtr<ProductsSideTableView> hold(this);
    // Taken before the event, so the row stays usable even if a handler has rows_ rebuilt.
    Value row = rows_.at(size_t(index));
    // Judged by the copied stocks, the same numbers the cells were drawn with.
    if (!checkIsEnoughMaterialFromRecipeIds(row.at(7).asString())) {
        if (callBack_) callBack_->eventFromView("onDialogMsg", Value(14));
        PelkaSoundManager::playCancelButtonSound();
        return;
    }
    if (callBack_) callBack_->eventFromView("onProductsSideTableViewCellSelected", row);
    // The owner may have used up materials in the event. The stocks are copied before the redraw,
    // so that the cells can mark products that are now out of reach.
    setCurrentMaterialStocks();
    shouldReloadData();

    engine::TableView* table = getTableView();
    if (!table) return;
    RefPtr<AutoFadeSpriteView> flash =
        AutoFadeSpriteView::createWithFilePath("Images/util/command_button_flash_effect_white.png");
    // Without the picture only the flash is dropped; the product has already been reported.
    if (!flash) return;
    flash->setColor({255, 255, 128});
    ViewHelper::setScale(flash, 80, 170);
    flash->setAnchorPoint({0, 0});
    // The flash is placed at the cell's offset inside the table's container, so it scrolls along
    // with the cell.
    flash->setPosition(table->offsetFromIndex(index));
    table->getContainer()->addChild(flash, 10);
    flash->initForDraw(nullptr, 255, 0, 0, 0.3f);
}

void ProductsSideTableView::onCancelProductsSelect() {
    if (closed_) return;
    // Set before the event goes out, so a second touch or a call from the owner's handler cannot
    // report the closing twice.
    closed_ = true;
    RefPtr<ProductsSideTableView> hold(this);
    PelkaSoundManager::playCancelButtonSound();
    if (callBack_) callBack_->eventFromView("onCancelProductsSelect", Value(0));
    removeFromParent();
}

// Only reports the wish and leaves the panel open. The cells change once setCurrentMaterialStocks
// and then shouldReloadData have been called.
void ProductsSideTableView::onUseDiaForRecover() {
    if (callBack_) callBack_->eventFromView("onRecoverPlate", Value());
}

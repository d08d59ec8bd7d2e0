/*
 * Lists the found recipe hints in a table and keeps the list in step with sorting and buying.
 * calcData joins the hint master file with the settings store into hintRows_, and the table's data
 * source methods read only that array, so each change of mode or ownership needs calcData first
 * and reloadData after it. Cells report a tap on their buy button to this view, which passes the
 * product id to its listener and then rebuilds the rows. Row heights are worked out in design
 * units and scaled only when handed to the table.
 */
#include "creation/RecipeHintTableView.h"

#include <algorithm>

#include "core/MasterFiles.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "creation/RecipeHintTableViewCell.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "ui/ScreenLayout.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {

constexpr engine::Color3B kSelectedTint{255, 200, 200};
// Height of a row that shows only its number and price, in design units.
constexpr int kHiddenCellHeight = 85;
// 2.5 x 85 is 212.5, cut to 212; less the 85 that leaves 127 units of extra room. A first row with
// four materials is then 50 + 4 x 32 + 127 = 305 high.
constexpr float kFirstCellFactor = 2.5f;
// The first row's extra room is that of a hidden row (85 x 2.5); a revealed
// row keeps its own height plus that room instead of growing with it, so a
// four-material first row stays shorter than the list.
constexpr int kFirstCellExtra = static_cast<int>(kFirstCellFactor * kHiddenCellHeight) - kHiddenCellHeight;
// Together with the gap at the top this takes 165 units from the list: on a screen 480 units high,
// 315 remain.
constexpr float kListBottom = 125;  // design units above the screen's bottom: the list's lower edge
constexpr float kListTopGap = 40;   // design units below the screen's top: the currency displays' band
// The key is this base less the id, so a higher id gets a smaller key: id 120 gives 19880 and
// comes before id 3 with 19997. The subtraction is unsigned, so ids must not exceed 20000 or the
// key wraps round to a huge number.
constexpr std::uint32_t kNotCreatedKeyBase = 20000;

// Tells whether the store has an entry for this id under the numbered key; what the entry says is
// not looked at.
bool isStored(const char* key, int id, int kind) {
    return !PelkaUtil::getValueFromUserDetaul(SettingsKeys::numbered(key, id), kind).isNull();
}

}  // namespace

RefPtr<RecipeHintTableView> RecipeHintTableView::createWithParamParent(const Value& param, PelkaCallBack* listener) {
    RefPtr<RecipeHintTableView> view(new RecipeHintTableView());
    return view->initWithParamParent(param, listener) ? view : nullptr;
}

bool RecipeHintTableView::initWithParamParent(const Value&, PelkaCallBack* listener) {
    if (!engine::Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    // With the anchor counting, the view is placed by its top-left corner.
    setAnchorPoint({0, 1});
    listener_ = listener;
    const engine::Size win = ScreenLayout::windowSizeInPoints();
    const float s = ViewHelper::layoutScale();
    // Only the width is used, as the fallback when a cell size is asked for without a table.
    defaultCellSize_ = {win.width, 80 * s};
    // The view spans the whole screen from its bottom edge, so its buttons
    // and list keep their distance from the bottom on every screen shape.
    const float y0 = 0;

    RefPtr<engine::Sprite> frame = engine::Sprite::create("Images/recipe/recoding_frame.png");
    // Up to the screen's top on tall screens too, so the scene does not show through.
    const float taller = std::max(0.0f, ScreenLayout::screenTopInDesignUnits() - 480);
    // Across the whole width of a screen wider than the grid too.
    ViewHelper::setScale(frame, std::max(320.0f, ScreenLayout::screenWidthInDesignUnits()), 668 + taller);
    // The centre rises by half of the added height, so the lower edge stays put: 190 - 334 = -144,
    // and with 100 units more 240 - 384 = -144 again.
    ViewHelper::setCenterAsHalfAnchor(frame, 160, 190 + taller / 2);
    addChild(frame, 0, kFrameTag);

    sortMode_ = kSortModeNotCreated;
    // The rows must exist before the table below is loaded, and they depend on the sort mode set
    // just above.
    calcData();

    setContentSize(win);
    // The rows show between the header and the sort and close buttons.
    RefPtr<engine::TableView> table = engine::TableView::create(
        this, {win.width, win.height - (kListTopGap + kListBottom) * s}, engine::ScrollDirection::Vertical);
    table->setDelegate(this);
    table->setPosition(0, kListBottom * s);
    addChild(table, 1, kTableTag);
    table->reloadData();

    addSortButton("Images/recipe/recipe_sort_unknown.png", 0, kSortUnknownTag, 95, y0 + 120);
    addSortButton("Images/recipe/recipe_sort_obtain.png", 1, kSortObtainTag, 315, y0 + 120);
    // Finds the buttons by tag, so it has to come after both were added.
    tintSortButtons();

    if (RefPtr<engine::Menu> close = ViewHelper::createImageButtonAsSingle(
            "Images/util/button_tape/tape_button_close.png", [this](engine::Node*) { onCloseHintView(); })) {
        ViewHelper::setCenter(close, 222, y0 + 110);
        addChild(close, 2, kCloseButtonTag);
    }
    return true;
}

// The value is captured by copy and handed to onSort on each tap. Without a button picture nothing
// is added, and tintSortButtons passes over the missing tag.
void RecipeHintTableView::addSortButton(const char* path, int value, int tag, float x, float y) {
    RefPtr<engine::Menu> button =
        ViewHelper::createImageButtonAsSingle(path, [this, value](engine::Node*) { onSort(value); });
    if (!button) return;
    ViewHelper::setScale(button, 90, 70);
    ViewHelper::setCenter(button, x, y);
    addChild(button, 2, tag);
}

void RecipeHintTableView::tintSortButtons() {
    const bool first = sortMode_ == kSortModeNotCreated;
    if (engine::Node* unknown = getChildByTag(kSortUnknownTag))
        unknown->setColor(first ? kSelectedTint : engine::Color3B::white());
    if (engine::Node* obtain = getChildByTag(kSortObtainTag))
        obtain->setColor(first ? engine::Color3B::white() : kSelectedTint);
}

// Null before the table is added, so callers check the result.
engine::TableView* RecipeHintTableView::getTable() const {
    return dynamic_cast<engine::TableView*>(getChildByTag(kTableTag));
}

// The row height and the cell's drawing both ask here, so a row has room for materials exactly
// when the cell shows them. The two entries are stored as different kinds, text for a bought hint
// and integer for a created product.
bool RecipeHintTableView::isHintRevealed(int productId) {
    return isStored(SettingsKeys::kPurchasedRecipeHintList, productId, PelkaUtil::kValueKindString) ||
           isStored(SettingsKeys::kFoundProductList, productId, PelkaUtil::kValueKindInteger);
}

// Walks the whole master file and keeps the rows with a found entry, then sorts them by an
// appended key. Calling it changes hintRows_ only; the table shows the new rows after its next
// reload.
void RecipeHintTableView::calcData() {
    Value rows = PelkaUtil::loadSomeCSV(MasterFiles::kRecipeHintInfo);
    Value listed = Value::array();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Value& row = rows.at(i);
        int id = TextNumber::toInt(row.at(0).asString());
        const std::string foundKey = SettingsKeys::numbered(SettingsKeys::kFoundRecipeHintList, id);
        Value foundTime = PelkaUtil::getValueFromUserDetaul(foundKey, PelkaUtil::kValueKindString);
        if (foundTime.isNull()) continue;
        if (sortMode_ == kSortModeNotCreated) {
            // This mode leaves out hints whose product exists already; the other mode keeps them.
            if (isStored(SettingsKeys::kFoundProductList, id, PelkaUtil::kValueKindInteger)) continue;
            // A copy, so that the appended key does not end up in the loaded row. push adds at the
            // end, so the key lands in kSortKeyColumn (5) only while the file's rows have exactly
            // the columns 0 to 4.
            Value copy = row.clone();
            copy.push(Value(TextNumber::fromUnsigned(kNotCreatedKeyBase - static_cast<std::uint32_t>(id))));
            listed.push(copy);
        } else if (sortMode_ == kSortModeFound) {
            Value copy = row.clone();
            // Reading the stored time as a number and writing it back leaves plain digits as the
            // key, whatever blanks or trailing text the entry holds.
            copy.push(Value(TextNumber::fromUnsigned(TextNumber::toUnsigned(foundTime.asString()))));
            listed.push(copy);
        } else {
            listed.push(row.clone());
        }
    }
    if (sortMode_ == kSortModeNotCreated || sortMode_ == kSortModeFound) {
        hintRows_ = PelkaUtil::sortInfoArray(listed, kSortKeyColumn, true);
    } else {
        hintRows_ = PelkaUtil::sortInfoArray(listed, 0, false);
    }
    // The data source methods count and index this value, so it has to stay an array even if
    // sorting gives something else.
    if (!hintRows_.isArray()) hintRows_ = Value::array();
}

void RecipeHintTableView::onSort(int value) {
    sortMode_ = value == 0 ? kSortModeNotCreated : kSortModeFound;
    tintSortButtons();
    PelkaSoundManager::playCommonCategoryChangeSound();
    calcData();
    if (engine::TableView* table = getTable()) {
        table->reloadData();
        // The lowest offset depends on the height of the new rows, so it is read after the reload;
        // the offset of the former list may not fit the new one.
        table->setContentOffset({0, table->minContainerOffset().y});
    }
}

void RecipeHintTableView::onCloseHintView() {
    if (closed_) return;
    closed_ = true;
    // The listener or removeFromParent may let go of the last reference, and the steps after the
    // listener call still use this view. The local reference keeps it alive to the end.
    RefPtr<RecipeHintTableView> hold(this);
    if (listener_) listener_->eventFromView("onCloseHintView", Value());
    PelkaSoundManager::playCommandButtonSound();
    removeFromParent();
}

// Handles the buy button of a cell. The listener runs first, so a purchase it has stored by the
// time it returns shows at once: the row is rebuilt as revealed and takes its new height. If it
// declines, the rows come out as before.
void RecipeHintTableView::eventFromView(const std::string& name, const Value& object) {
    if (name != "onMagicPurchased") return;
    RefPtr<RecipeHintTableView> hold(this);
    if (listener_) listener_->eventFromView("onPurchasedMagicBook", Value(object.asInt(0)));
    calcData();
    if (engine::TableView* table = getTable()) table->reloadData();
}

// A revealed row takes 50 units plus 32 for each needed material: amounts 2, 0, 1, 0 give 50 + 64
// = 114. The comparison with the text "0" must stay the same as in the cell's reDrawCell, or
// height and shown materials drift apart.
int RecipeHintTableView::getCellHightFromInfo(const Value& row) {
    int id = TextNumber::toInt(row.at(0).asString());
    if (!isHintRevealed(id)) return kHiddenCellHeight;
    int needed = 0;
    for (size_t column = 1; column <= 4; ++column)
        if (row.at(column).asString() != "0") ++needed;
    return 50 + 32 * needed;
}

// The index must lie within hintRows_. A hidden first row comes to 85 + 127 = 212, any other
// hidden row to 85.
int RecipeHintTableView::cellHeightAt(int idx) const {
    int height = getCellHightFromInfo(hintRows_.at(size_t(idx)));
    return idx == 0 ? height + kFirstCellExtra : height;
}

int RecipeHintTableView::numberOfCellsInTableView(engine::TableView*) { return static_cast<int>(hintRows_.size()); }

engine::Size RecipeHintTableView::tableCellSizeForIndex(engine::TableView* table, int idx) {
    float width = table ? table->getViewSize().width : defaultCellSize_.width;
    return {width, cellHeightAt(idx) * ViewHelper::layoutScale()};
}

// Reuses a cell the table has given back or makes a new one. initCell runs once per cell, as it
// adds the children; reDrawCell runs each time, because a reused cell still shows its former row.
RefPtr<engine::TableViewCell> RecipeHintTableView::tableCellAtIndex(engine::TableView* table, int idx) {
    RefPtr<RecipeHintTableViewCell> cell = engine::refCast<RecipeHintTableViewCell>(table->dequeueCell());
    if (!cell) {
        cell = RecipeHintTableViewCell::create();
        cell->initCell({table->getViewSize().width, 80}, this);
    }
    // The height is the unscaled one behind tableCellSizeForIndex, so the drawing fits the room
    // the table gives the cell.
    cell->reDrawCell(hintRows_.at(size_t(idx)), {320, float(cellHeightAt(idx))}, idx == 0);
    return cell;
}

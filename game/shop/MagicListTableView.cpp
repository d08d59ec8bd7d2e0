/*
 * Builds the score book's rows from the product list and the stored settings and feeds them to a
 * scrolling table. calcData filters the products by listMode_ into rows_, and the table callbacks
 * read rows_ alone, so a change of mode or ownership shows only after calcData has run and the
 * table has reloaded. A purchase tap comes back from a cell through eventFromView, goes on to the
 * listener, and then the rows are worked out again. Once closed_ is set, sort taps and purchase
 * events are ignored.
 */
#include "shop/MagicListTableView.h"

#include <algorithm>

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "core/ExternalShareManager.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "shop/MagicListTableViewCell.h"
#include "ui/ScreenLayout.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr float kRowHeight = 80;
constexpr float kFirstRowHeight = 200;
// Design units kept free below the top for the currency displays: 85 points
// on a 640-pixel-wide screen, as many units as the displays take on any.
constexpr float kTableHeightCut = 45;  // design units below the screen's top: clear of the currency displays (to 44)
constexpr float kListBottom = 125;     // design units: the list's lower edge, above the buttons

// Only the presence of a stored string counts here, not its text.
bool hasStringValue(const char* key, int id) {
    return !PelkaUtil::getValueFromUserDetaul(SettingsKeys::numbered(key, id), PelkaUtil::kValueKindString).isNull();
}
}  // namespace

// Laid out like a product row with its columns as text, so the sort and the cell's number parsing
// handle it without a special case.
Value MagicListTableView::allScoresRow() {
    return Value::array({Value("100"), Value("フルオープン"), Value("0"), Value("フルオープン"), Value("1"), Value("30"),
                         Value("0"), Value("0+0+0+0"), Value("abc")});
}

RefPtr<MagicListTableView> MagicListTableView::createWithParamParent(const Value& record, PelkaCallBack* listener) {
    RefPtr<MagicListTableView> view(new MagicListTableView());
    return view->initWithParamParent(record, listener) ? view : nullptr;
}

// A false result makes createWithParamParent return null. The listener is held as a plain pointer,
// so it must stay alive for as long as this view can report to it.
bool MagicListTableView::initWithParamParent(const Value&, PelkaCallBack* listener) {
    if (!engine::Layer::init()) return false;
    listener_ = listener;
    engine::Size area = PelkaGlobalData::getWinSize();
    float s = ViewHelper::layoutScale();
    cellWidth_ = area.width;
    cellHeight_ = kRowHeight * s;

    RefPtr<engine::Sprite> background = engine::Sprite::create("Images/recipe/recoding_frame.png");
    // Up to the screen's top on tall screens too (the view's lower edge is
    // below the screen's there), so the shop does not show through.
    const float taller = std::max(0.0f, PelkaUtil::convert480HeightToScreenHeight(480) - 480);
    // Across the whole width of a screen wider than the grid too.
    ViewHelper::setScale(background, std::max(320.0f, ScreenLayout::screenWidthInDesignUnits()), 668 + taller);
    // Moving the centre down by half the extra height keeps the top edge in place: 190 + 668/2 =
    // 524, and with 88 extra units 146 + 756/2 = 524.
    ViewHelper::setCenterAsHalfAnchor(background, 160, 190 - taller / 2);
    addChild(background);

    // The mode must be set before calcData reads it, and rows_ must be filled before the table
    // below asks for its number of cells.
    listMode_ = kModeUnowned;
    calcData();

    setContentSize(area);
    // The view's lower edge is b units below the screen's on tall screens.
    float b = 480 - PelkaUtil::convert480HeightToScreenHeight(480);
    // The rows show between the header and the sort and close buttons, and
    // only there: none runs under the buttons or the banner.
    RefPtr<engine::TableView> table = engine::TableView::create(
        this, {area.width, area.height - (kTableHeightCut + kListBottom + b) * s}, engine::ScrollDirection::Vertical);
    table->setDelegate(this);
    // For a height that converts to 568, b is -88: the lower edge lies at 125 - 88 = 37 units and
    // the table is 45 + 125 - 88 = 82 units shorter than the window. As b enters both the height
    // and the position, the table's top stays 45 units below the window's top whatever b is.
    table->setPosition(0, (kListBottom + b) * s);
    addChild(table, 0, kTableTag);
    table->reloadData();

    const char* sortImages[] = {"Images/recipe/recipe_sort_unknown.png", "Images/recipe/recipe_sort_obtain.png"};
    const int sortTags[] = {kUnownedSortTag, kAllSortTag};
    const float sortX[] = {95, 315};
    // Each button carries two tags: the index 0 or 1 handed to the helper, which onSort reads, and
    // the tag from sortTags, by which setMode finds it among this view's children.
    for (int index = 0; index < 2; ++index) {
        RefPtr<engine::Menu> button = ViewHelper::createImageButtonAsSingleWithTag(
            sortImages[index], [this](engine::Node* sender) { onSort(sender); }, index);
        if (!button) continue;
        ViewHelper::setScale(button, 90, 70);
        ViewHelper::setCenter(button, sortX[index], b + 120);
        button->setTouchPriority(kSortButtonPriority);
        // setMode is not called while the view is built, so the tint for the opening mode is set
        // by hand.
        if (index == 0) button->setColor(kActiveSortTint);
        addChild(button, 0, sortTags[index]);
    }

    if (RefPtr<engine::Menu> close = ViewHelper::createImageButtonAsSingle(
            "Images/util/button_tape/tape_button_close.png", [this](engine::Node*) { onCloseMagicListView(); })) {
        ViewHelper::setCenter(close, 222, b + 110);
        addChild(close, 0, kCloseButtonTag);
    }

    // calcData adds the all-scores row unless it is bought or everything is complete, so an empty
    // list at this point means that row was already bought. The label is created only here;
    // afterwards setMode just shows or hides it.
    if (rows_.size() == 0 && !PelkaGlobalData::isAllRecipeHintComp()) {
        Value text = ExternalShareManager::sharedManager()->getSystemMessageText(4, Value());
        if (RefPtr<engine::LabelTTF> label =
                ViewHelper::createTextLabel(text.asString(), 1, engine::Color3B::white(), 16)) {
            ViewHelper::setOrigin(label, 50, 300);
            addChild(label, 0, kNothingToBuyTag);
        }
    }
    return true;
}

engine::TableView* MagicListTableView::getTableView() const {
    return dynamic_cast<engine::TableView*>(getChildByTag(kTableTag));
}

// Rebuilds rows_ from the settings as they are now, without touching the table. For example, a
// score with its hint found, not bought and not made is listed in both modes; once it is bought or
// made, only kModeAll lists it.
void MagicListTableView::calcData() {
    Value taken = Value::array();
    for (const Value& row : *PelkaGlobalData::getProductInfoArray().asArray()) {
        int id = TextNumber::toInt(row.at(0).asString());
        // A score whose hint has not been found stays out in both modes, so this test comes before
        // the one on the mode.
        if (!hasStringValue(SettingsKeys::kFoundRecipeHintList, id)) continue;
        if (listMode_ == kModeUnowned) {
            bool bought = hasStringValue(SettingsKeys::kPurchasedRecipeHintList, id);
            bool made = PelkaUtil::getIntValueUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id)) != 0;
            if (bought || made) continue;
        }
        taken.push(row);
    }
    // Ownership of the all-scores item is judged by whether a value exists under id 100 in the
    // found-product settings. The row depends on this and on overall completion, not on listMode_.
    bool allScoresBought =
        !PelkaUtil::getValueFromUserDetaul(SettingsKeys::numbered(SettingsKeys::kFoundProductList, kAllScoresId),
                                          PelkaUtil::kValueKindInteger)
             .isNull();
    if (!allScoresBought && !PelkaGlobalData::isAllRecipeHintComp()) taken.push(allScoresRow());
    // Sorting on column 0 puts ids 7, 100 and 12 in the order 100, 12, 7. With nothing taken the
    // sort is skipped and rows_ becomes an empty array.
    rows_ = taken.size() > 0 ? PelkaUtil::sortInfoArray(taken, 0, false) : Value::array();
}

// The rows come first, because the reload makes the table ask for counts and cells from rows_.
void MagicListTableView::reloadTableData() {
    calcData();
    if (engine::TableView* table = getTableView()) table->reloadData();
}

// Changes the mode and the look of the buttons but not the rows, so callers follow it with
// reloadTableData. The lookups may find nothing, as a button or the text may not have been
// created.
void MagicListTableView::setMode(int mode) {
    listMode_ = mode;
    if (engine::Node* text = getChildByTag(kNothingToBuyTag)) text->setVisible(mode == kModeUnowned);
    if (engine::Node* button = getChildByTag(kUnownedSortTag))
        button->setColor(mode == kModeUnowned ? kActiveSortTint : engine::Color3B::white());
    if (engine::Node* button = getChildByTag(kAllSortTag))
        button->setColor(mode == kModeAll ? kActiveSortTint : engine::Color3B::white());
}

void MagicListTableView::onSort(engine::Node* button) {
    if (!button || closed_) return;
    setMode(button->getTag() == 1 ? kModeAll : kModeUnowned);
    PelkaSoundManager::playCommonCategoryChangeSound();
    reloadTableData();
}

// Does what a tap on the second sort button does, but without its sound.
void MagicListTableView::onDrawIdSortListForcely() {
    setMode(kModeAll);
    reloadTableData();
}

float MagicListTableView::getCellHightFromInfo(const Value&) const { return kRowHeight; }

void MagicListTableView::onCloseMagicListView() {
    if (closed_) return;
    // Set before the listener is told, so a second tap or a call back into this method cannot
    // report the closing twice.
    closed_ = true;
    // The listener may drop its reference during the call; this one keeps the view alive until
    // removeFromParent has returned.
    RefPtr<MagicListTableView> hold(this);
    if (listener_) listener_->eventFromView("onCloseMagicListView", Value());
    PelkaSoundManager::playCommandButtonSound();
    removeFromParent();
}

void MagicListTableView::eventFromView(const std::string& name, const Value& object) {
    if (name != "onMagicPurchased" || closed_) return;
    RefPtr<MagicListTableView> hold(this);
    int id = object.asInt();
    // The listener runs first so that the reload below reads the settings it has changed. It may
    // also close the book meanwhile, which is why closed_ is tested again. For id 100 no reload is
    // done here.
    if (listener_) listener_->eventFromView("onPurchasedMagicBook", Value(id));
    if (id != kAllScoresId && !closed_) reloadTableData();
}

int MagicListTableView::numberOfCellsInTableView(engine::TableView*) { return int(rows_.size()); }

engine::Size MagicListTableView::tableCellSizeForIndex(engine::TableView*, int idx) {
    // The height goes with the position, not the score: whichever row is first gets 200 units, the
    // others 80. tableCellAtIndex must choose the same height, since the cell places its contents
    // from it.
    float h = idx == 0 ? kFirstRowHeight : kRowHeight;
    return {cellWidth_, h * ViewHelper::layoutScale()};
}

RefPtr<engine::TableViewCell> MagicListTableView::tableCellAtIndex(engine::TableView* table, int idx) {
    RefPtr<MagicListTableViewCell> cell = refCast<MagicListTableViewCell>(table->dequeueCell());
    // A reused cell keeps its children and gets only new contents; initCell runs once, for a cell
    // just created.
    if (!cell) {
        cell = MagicListTableViewCell::create();
        cell->initCell({cellWidth_, 100}, this);
    }
    float h = idx == 0 ? kFirstRowHeight : kRowHeight;
    cell->reDrawCell(rows_.at(size_t(idx)), {320, h}, idx == 0);
    return cell;
}

/*
 * Shows one page of a nine-cell grid at a time, from table rows copied once at creation. Creation
 * also fixes the page count and the completion figure; drawing then throws away every child and
 * builds the page again, so no node outlives a page turn. While drawing, each collected entry
 * leaves its id and class in two slot arrays, and a tap finds its entry there through the button's
 * tag. Uncollected entries leave 0, which makes their taps do nothing. Once the list is closed,
 * its handlers ignore further taps.
 */
#include "info/DictionaryListView.h"

#include <algorithm>
#include <cstdio>

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "creation/ProductImageView.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "ui/ScreenLayout.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;
using engine::Vec2;

namespace {
// Columns of a table row. Column 0 holds the id; column 2 holds the line length at which a long
// name is broken, 0 for no break.
constexpr size_t kNameColumn = 1;
constexpr size_t kLineLengthColumn = 2;
// Counted in bytes, not characters: a kana takes three bytes in UTF-8, so six of them still fit
// the normal text size.
constexpr size_t kLongNameBytes = 18;
// Three columns whose name plates stay on the screen and apart.
constexpr engine::Color3B kBackdropTint{120, 110, 150};
// The columns stand at x = 57, 160 and 263. The next step gives 366, which is past the limit of
// 310 and starts a new row.
constexpr float kColumnStep = 103;
constexpr float kFirstColumnX = 57;
constexpr float kColumnLimitX = 310;
constexpr float kRowStep = 117;
// A cell's picture above its name plate, both within a row's step: the
// pictures 0.86 of the written size about a middle 2.9 units higher, the plate
// 36 units high instead of 45 and 1 unit lower, so the plate covers neither
// its own picture's lower edge nor the next row's top.
constexpr float kPictureMiddleY = 29.5f;
// With a height of 36 the plate spans -47 to -11 in the cell, while the 79 high question mark
// picture spans -10 to 69, so the two do not overlap.
constexpr float kPlateMiddleY = -29;
const engine::Color3B kUncollectedPlateTint{160, 160, 160};
const engine::Color3B kPageLabelColour{255, 200, 200};

float screenHeight(float y) { return PelkaUtil::convert480HeightToScreenHeight(y); }

// A sprite of the picture stretched to w x h design units, centred at (x, y).
RefPtr<engine::Sprite> centredPicture(const std::string& path, float x, float y, float w, float h) {
    // A picture that cannot be loaded gives nullptr, so callers test the result before adding it.
    RefPtr<engine::Sprite> sprite = engine::Sprite::create(path);
    if (!sprite) return nullptr;
    ViewHelper::setScale(sprite, w, h);
    ViewHelper::setCenterAsHalfAnchor(sprite, x, y);
    return sprite;
}
}  // namespace

RefPtr<DictionaryListView> DictionaryListView::createWithParamParent(const Value& record, PelkaCallBack* listener) {
    RefPtr<DictionaryListView> view(new DictionaryListView());
    return view->initWithParamParent(record, listener) ? view : nullptr;
}

int DictionaryListView::completionPercent(int collected, int entries) {
    // Tested before the zero check, so an empty table (0 of 0) counts as 100 percent.
    if (collected == entries) return 100;
    if (entries <= 0) return 0;
    // The widening matters: 29 / 100 in single precision is just under 0.29, and the double
    // product keeps that shortfall. Multiplying in single precision would round to 29 and change
    // the displayed figure.
    float quotient = static_cast<float>(collected) / static_cast<float>(entries);
    return static_cast<int>(static_cast<double>(quotient) * 100);
}

bool DictionaryListView::initWithParamParent(const Value& record, PelkaCallBack* listener) {
    if (!TouchAlphaLayer::init()) return false;
    setAnchorPoint({0, 1});
    ViewHelper::setContentSize(this, 320, 480);
    ViewHelper::setOrigin(this, 0, 480);

    listener_ = listener;
    // A record without a draw type lists the cards too.
    drawType_ = record.get("drawType").asInt(kDrawTypeCards) == kDrawTypeProducts ? kDrawTypeProducts : kDrawTypeCards;
    const Value& rows =
        drawType_ == kDrawTypeCards ? PelkaGlobalData::getCharaInfoArray() : PelkaGlobalData::getProductInfoArray();
    // The rows are copied, so paging works on a fixed list. If the table is not an array, entries_
    // stays empty.
    if (const engine::ValueArray* list = rows.asArray()) entries_ = *list;
    // The page count is rounded up: 9 entries give 1 page, 10 give 2.
    int count = static_cast<int>(entries_.size());
    // An empty table still has one (empty) page, so the arrows stay harmless.
    pageCount_ = count > 0 ? (count + kSlotsPerPage - 1) / kSlotsPerPage : 1;
    page_ = 0;

    // Counts over the whole table, not just the current page. The cells ask isCollected again on
    // each redraw, but this figure is not updated.
    int collected = 0;
    for (const Value& row : entries_)
        if (isCollected(row)) ++collected;
    completion_ = completionPercent(collected, count);
    return true;
}

int DictionaryListView::rowId(const Value& row) const { return TextNumber::toInt(row.at(0).asString()); }

// Products have no rarity class; 0 stands in, and that is what their slots report.
int DictionaryListView::rowClass(const Value& row) const {
    if (drawType_ != kDrawTypeCards) return 0;
    return TextNumber::toInt(row.at(PelkaGlobalData::kCharaRareLvColumn).asString());
}

// A card is looked up by id and class together, a product by a stored setting numbered with its
// id.
bool DictionaryListView::isCollected(const Value& row) const {
    int id = rowId(row);
    if (drawType_ == kDrawTypeCards) return PelkaGlobalData::isCharacterInHistory(id, rowClass(row));
    Value found = PelkaUtil::getValueFromUserDetaul(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id),
                                                    PelkaUtil::kValueKindInteger);
    // Only the kind of the stored value counts: any integer, even 0, marks the product as found.
    return found.isInt();
}

// A slot outside 0..8 gives 0, the same answer as an uncollected entry, so onTouch needs no range
// check of its own.
int DictionaryListView::getSlotId(int slot) const {
    return slot >= 0 && slot < kSlotsPerPage ? slotIds_[static_cast<size_t>(slot)] : 0;
}

int DictionaryListView::getSlotClass(int slot) const {
    return slot >= 0 && slot < kSlotsPerPage ? slotClasses_[static_cast<size_t>(slot)] : 0;
}

engine::Menu* DictionaryListView::findButton(const std::string& name) const {
    return dynamic_cast<engine::Menu*>(getChildByName(name));
}

engine::LabelBMFont* DictionaryListView::getPageLabel() const {
    return dynamic_cast<engine::LabelBMFont*>(getChildByTag(kPageLabelTag));
}

// page_ counts from 0 but is shown from 1: the first of three pages reads "1/3 Page".
std::string DictionaryListView::pageText() const {
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d Page", page_ + 1, pageCount_);
    return text;
}

void DictionaryListView::drawDictionary() {
    // Arrows, close button and labels go as well as the cells, so everything below must be created
    // again on each call.
    removeAllChildren();
    // The info scene's night sky, dimmed, over the whole screen (not plain black).
    if (auto backdrop = engine::Sprite::create("Images/info/info_bg.jpg")) {
        float top = screenHeight(568);
        // Across the whole width of a screen wider than the grid too.
        ViewHelper::setScale(backdrop, std::max(320.0f, ScreenLayout::screenWidthInDesignUnits()), top + 60);
        ViewHelper::setOrigin(backdrop, std::min(0.0f, ScreenLayout::screenLeftInDesignUnits()), top);
        backdrop->setColor(kBackdropTint);
        addChild(backdrop);
    } else if (auto paper = ViewHelper::createCommonBgPaper()) {
        addChild(paper);
    }
    // Must come before the cells are added: addCell writes only collected entries, so an
    // uncollected one would otherwise keep the id from the previous page and open the wrong
    // detail.
    slotIds_.fill(0);
    slotClasses_.fill(0);

    Vec2 position(kFirstColumnX, screenHeight(420));
    // The last page may be short: with 20 entries, page_ 2 starts at entry 18 and fills only slots
    // 0 and 1.
    int first = kSlotsPerPage * page_;
    int count = static_cast<int>(entries_.size());
    for (int i = first; i < first + kSlotsPerPage && i < count; ++i) {
        int slot = i - first;
        addCell(slot, entries_[static_cast<size_t>(i)], position);
        position.x += kColumnStep;
        // x returns to the first column after three cells, and y moves down by a row step
        // stretched to the screen height.
        if (position.x >= kColumnLimitX) {
            position.x = kFirstColumnX;
            position.y -= screenHeight(kRowStep);
        }
    }

    // How far the height conversion lifts the level 90. The arrows and the close button move up by
    // this amount; it is 0 when the conversion leaves 90 unchanged.
    float b = screenHeight(90) - 90;
    // Buttons are given by the middle of their pictures.
    addButton("backArrow", "Images/util/paging_arrow_l.png", {35, b + 80}, {50, 50}, kBackArrowTag,
              &DictionaryListView::onPage);
    addButton("forwardArrow", "Images/util/paging_arrow_r.png", {285, b + 80}, {50, 50}, kForwardArrowTag,
              &DictionaryListView::onPage);

    char completion[32];
    // The percent sign is the full-width character, so it needs no doubling in the format string.
    std::snprintf(completion, sizeof completion, "%d％達成", completion_);
    if (auto label = ViewHelper::createBMLabel(completion, kFontFile, engine::Color3B::white(), 1.2f)) {
        ViewHelper::setCenterAsHalfAnchor(label, 40, screenHeight(470));
        addChild(label);
    }
    if (auto label = ViewHelper::createBMLabel(pageText(), kFontFile, kPageLabelColour, 1.2f)) {
        ViewHelper::setCenterAsHalfAnchor(label, 277, screenHeight(470));
        // The tag lets getPageLabel find this label again after each redraw.
        addChild(label, 0, kPageLabelTag);
    }
    // Its lower edge clears the banner's top (50) by one unit.
    addButton("closeButton", "Images/util/button_tape/tape_button_close.png", {180, b + 76}, {100, 50},
              engine::Node::kInvalidTag, nullptr);
}

void DictionaryListView::addCell(int slot, const Value& row, Vec2 centre) {
    bool collected = isCollected(row);
    // Only a collected entry gets an id in its slot; the button below is created for every cell,
    // and onTouch relies on this difference.
    if (collected) {
        slotIds_[static_cast<size_t>(slot)] = rowId(row);
        slotClasses_[static_cast<size_t>(slot)] = rowClass(row);
    }

    RefPtr<AlphaLayer> cell = AlphaLayer::create();
    ViewHelper::setContentSize(cell, 70, 70);
    cell->setAnchorPoint({0, 1});
    cell->setName("cell" + std::to_string(slot));
    addChild(cell);

    // Added before the plate and the name, so that those are drawn over the picture.
    addEntryPicture(cell, row, collected);

    std::string name = "???";
    float size = 13;
    if (collected) {
        name = row.at(kNameColumn).asString();
        int lineLength = TextNumber::toInt(row.at(kLineLengthColumn).asString());
        // The two size rules do not combine: a name with a line length is broken and drawn at 12
        // whatever its length, and only an unbroken name of more than 18 bytes drops to 11.
        if (lineLength != 0) {
            name = PelkaUtil::createChLineString(name, lineLength).asString();
            size = 12;
        } else if (name.size() > kLongNameBytes) {
            size = 11;
        }
    }
    if (auto plate = centredPicture("Images/util/common_window.png", 35, kPlateMiddleY, 100, 36)) {
        if (!collected) plate->setColor(kUncollectedPlateTint);
        cell->addChild(plate);
    }
    if (auto label = ViewHelper::createTextLabel(name, 1, engine::Color3B::white(), size)) {
        ViewHelper::setCenter(label, 35, kPlateMiddleY);
        cell->addChild(label);
    }

    ViewHelper::setCenter(cell, centre.x, centre.y);
    // The touch area covers the cell's picture and name plate.
    addButton("slotButton" + std::to_string(slot), "Images/util/simple_dummy_poly.png", {centre.x, centre.y - 20},
              {100, 100}, slot, &DictionaryListView::onTouch);
}

void DictionaryListView::addEntryPicture(engine::Node* cell, const Value& row, bool collected) {
    bool cards = drawType_ == kDrawTypeCards;
    // Cards and products have different question mark pictures, each with its own size and middle.
    if (!collected) {
        auto picture = cards ? centredPicture("Images/util/hatena_icon_300.png", 35, kPictureMiddleY, 68, 79)
                             : centredPicture("Images/util/common_hatena.png", 35, 26.6f, 70, 70);
        if (picture) cell->addChild(picture);
        return;
    }
    int id = rowId(row);
    if (!cards) {
        if (auto picture = ProductImageView::createProductImageFromId(id, ProductImageView::kDrawTypeDictionary)) {
            ViewHelper::setCenter(picture, 35, 25);
            cell->addChild(picture);
        }
        return;
    }
    RefPtr<engine::Sprite> picture = engine::Sprite::create(PelkaGlobalData::createCharaImagePath(id, rowClass(row)));
    // Without its image the cell still shows the name plate and stays tappable.
    if (!picture) return;
    // Size type 1 is fitted to an upright box of 56 x 72, the others to a wide one of 88 x 68.
    if (PelkaGlobalData::calcCardSizeType(picture.get()) == 1)
        ViewHelper::setScale(picture, 56, 72);
    else
        ViewHelper::setScale(picture, 88, 68);
    ViewHelper::setCenterAsHalfAnchor(picture, 35, kPictureMiddleY);
    cell->addChild(picture);
}

void DictionaryListView::addButton(const std::string& name, const std::string& path, Vec2 centre, engine::Size size,
                                   int tag, void (DictionaryListView::*handler)(engine::Node*)) {
    // A null handler means the close button, because onCloseDictionaryList takes no sender and
    // does not fit the handler type.
    auto callback = [this, handler](engine::Node* sender) {
        if (handler)
            (this->*handler)(sender);
        else
            onCloseDictionaryList();
    };
    RefPtr<engine::Menu> button = ViewHelper::createImageButtonAsSingleWithTag(path, callback, tag);
    // If the picture is missing there is no button, and findButton gives nullptr for its name.
    if (!button) return;
    ViewHelper::setScale(button, size.width, size.height);
    // The picture is centred on the menu's lower-left corner: that corner on `centre`.
    button->setAnchorPoint({0, 0});
    ViewHelper::setOriginWithOutAnchor(button, centre.x, centre.y);
    button->setName(name);
    addChild(button);
}

void DictionaryListView::onPage(engine::Node* button) {
    if (closed_) return;
    // Keeps the list alive to the end of the method, even if something called here drops the last
    // other reference.
    RefPtr<DictionaryListView> hold(this);
    PelkaSoundManager::playCommandButtonSound();
    // The tag is read before the redraw, which removes the button from the list. A null button
    // counts as forward.
    int tag = button ? button->getTag() : kForwardArrowTag;
    page_ += tag == kBackArrowTag ? -1 : 1;
    // Wraps at both ends: with three pages, back from 0 gives -1 and then 2, forward from 2 gives
    // 3 and then 0. With a single page both arrows redraw it.
    if (page_ < 0) page_ = pageCount_ - 1;
    if (page_ >= pageCount_) page_ = 0;
    PelkaUtil::lockScreen();
    drawDictionary();
    if (engine::LabelBMFont* label = getPageLabel()) {
        std::string text = pageText();
        if (label->getString() != text) label->setString(text);
    }
    PelkaUtil::unLockScreen();
}

void DictionaryListView::onTouch(engine::Node* button) {
    if (closed_ || !button) return;
    int slot = button->getTag();
    int id = getSlotId(slot);
    // An uncollected entry makes no sound and sends no event.
    if (id == 0) return;
    RefPtr<DictionaryListView> hold(this);
    PelkaSoundManager::playCommandButtonSound();
    // The listener expects exactly this order, id and then class, both integers.
    if (listener_) listener_->eventFromView("onDetailRequired", Value::array({Value(id), Value(getSlotClass(slot))}));
}

void DictionaryListView::onCloseDictionaryList() {
    if (closed_) return;
    // Set before the listener is called, so a second tap or a call back from the listener cannot
    // report the close twice.
    closed_ = true;
    RefPtr<DictionaryListView> hold(this);
    PelkaSoundManager::playCommandButtonSound();
    // The listener hears of the close while the list is still a child of its parent; the removal
    // comes last, and `hold` keeps the object valid through it.
    if (listener_) listener_->eventFromView("onCloseDictionaryList", Value());
    removeFromParent();
}

void DictionaryListView::eventFromView(const std::string& name, const Value& object) {
    if (!listener_) return;
    // Only these two events are passed up; other names are dropped here.
    if (name == "onTutorialEvent" || name == "onDialogMsg") listener_->eventFromView(name, object);
}

bool DictionaryListView::onTouchBegan(engine::Touch& touch) {
    // The result of the area check is ignored on purpose of the return value: the touch is claimed
    // even outside the list's area.
    TouchAlphaLayer::checkInArea(touch);
    return true;
}

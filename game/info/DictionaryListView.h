#pragma once
// The collection by page, nine entries to a page (three columns, three
// rows): every character card of the four rarity classes (draw type 1) or
// every product (draw type 2), collected ones with picture and name, the
// others as "???". Shows the completion percentage, fixed when the list is
// created, and the page. A tap on a collected entry asks the listener for
// its detail ("onDetailRequired" with [id, rarity class], class 0 for
// products); the close button reports "onCloseDictionaryList" and removes
// the list.
//
// It claims every touch that reaches it (priority 0), so nothing under it
// reacts; its buttons (priority -128) are asked first.
#include <array>
#include <string>

#include "engine/base/Value.h"
#include "ui/PelkaCallBack.h"
#include "ui/TouchAlphaLayer.h"

namespace engine {
class LabelBMFont;
class Menu;
class Node;
}  // namespace engine

class DictionaryListView : public TouchAlphaLayer, public PelkaCallBack {
public:
    static constexpr int kDrawTypeCards = 1;
    static constexpr int kDrawTypeProducts = 2;
    static constexpr int kSlotsPerPage = 9;
    static constexpr int kBackArrowTag = 1;
    static constexpr int kForwardArrowTag = 2;
    static constexpr int kPageLabelTag = 10024;
    static constexpr const char* kFontFile = "app_fonts/score_font.fnt";

    // Always succeeds; the owner then calls drawDictionary() once. A draw
    // type other than 2 lists the cards.
    static engine::RefPtr<DictionaryListView> createWithParamParent(const engine::Value& record, PelkaCallBack* listener);

    // Rebuilds the current page from the stored state.
    void drawDictionary();
    // The page arrows: the button's tag 1 goes back, any other forward; both wrap.
    void onPage(engine::Node* button);
    // A slot button (its tag is the slot 0..8).
    void onTouch(engine::Node* button);
    void onCloseDictionaryList();

    void eventFromView(const std::string& name, const engine::Value& object) override;
    bool onTouchBegan(engine::Touch& touch) override;

    // Percentage 0..100 of `collected` in `entries`, as the list shows it: the
    // single-precision quotient, widened, times 100, truncated (29 of 100
    // gives 28); 100 only when everything is collected.
    static int completionPercent(int collected, int entries);

    int getDrawType() const { return drawType_; }
    int getPage() const { return page_; }
    int getPageCount() const { return pageCount_; }
    int getCompletion() const { return completion_; }
    int getEntryCount() const { return static_cast<int>(entries_.size()); }
    int getSlotId(int slot) const;
    int getSlotClass(int slot) const;
    // Buttons by name: "slotButton0".."slotButton8", "backArrow",
    // "forwardArrow", "closeButton"; cells "cell0".."cell8".
    engine::Menu* findButton(const std::string& name) const;
    engine::LabelBMFont* getPageLabel() const;

protected:
    DictionaryListView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    bool isCollected(const engine::Value& row) const;
    int rowId(const engine::Value& row) const;
    int rowClass(const engine::Value& row) const;
    void addCell(int slot, const engine::Value& row, engine::Vec2 centre);
    void addEntryPicture(engine::Node* cell, const engine::Value& row, bool collected);
    void addButton(const std::string& name, const std::string& path, engine::Vec2 centre, engine::Size size, int tag,
                   void (DictionaryListView::*handler)(engine::Node*));
    std::string pageText() const;

    PelkaCallBack* listener_ = nullptr;
    int drawType_ = kDrawTypeCards;
    engine::ValueArray entries_;
    int page_ = 0;
    int pageCount_ = 1;
    int completion_ = 0;
    std::array<int, kSlotsPerPage> slotIds_{};
    std::array<int, kSlotsPerPage> slotClasses_{};
    bool closed_ = false;
};

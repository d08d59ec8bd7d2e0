#pragma once
// A band of guidance text built from a text row of "csv/tutorial_master.csv"
// that the player pages through by tapping: column 2 gives the band's top
// edge (first "-"-separated number), column 3 the pages ("-") and their
// lines ("+"). It claims every touch (priority -129) until the last page
// is left, then reports "onTextTutorialDonePrepare" and "onTextTutorialDone"
// with its row number and removes itself.
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "ui/ModalView.h"
#include "ui/PelkaCallBack.h"

class TextTutorialView : public ModalView, public PelkaCallBack {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kBandTag = 10024;
    static constexpr int kTextTag = 10027;
    // A small blinking triangle at the band's lower right: the band waits for a tap.
    static constexpr int kTapCueTag = 10029;

    // `row` is the row's array of texts; nothing when the row is not usable
    // (fewer than four cells, or no page).
    static engine::RefPtr<TextTutorialView> createWithParamParent(const engine::Value& row, PelkaCallBack* listener);
    bool initWithRow(const engine::Value& row, PelkaCallBack* listener);

    // A tap anywhere turns the page.
    bool onTouchBegan(engine::Touch& touch) override;
    void eventFromView(const std::string& name, const engine::Value& object) override;

    int getRowNumber() const { return rowNumber_; }
    int getBandTop() const { return bandTop_; }
    int getPageIndex() const { return pageIndex_; }
    int getPageCount() const { return static_cast<int>(pages_.size()); }
    bool isBusy() const { return isBusy_; }

protected:
    TextTutorialView() = default;

private:
    void onMessageFadeOutDone();
    void onTextTutorialDone();

    PelkaCallBack* listener_ = nullptr;
    int rowNumber_ = 0;
    int bandTop_ = 0;
    std::vector<std::string> pages_;
    int pageIndex_ = 0;
    bool isBusy_ = false;
};

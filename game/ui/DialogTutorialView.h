#pragma once
// A modal message box built from a dialog row of "csv/tutorial_master.csv":
// a heading, the body lines of column 3 (split at "+") and an OK button, or
// "no" and "yes" for rows 25 and 28. It claims every touch (priority -129)
// from its creation until it reports "onTutorialDialogDone" or
// "onTutorialDialogDoneWithYes" with its row number and removes itself.
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "ui/ModalView.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Menu;
}

class DialogTutorialView : public ModalView {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kBandTag = 10024;
    static constexpr int kFirstButtonTag = 10025;
    static constexpr int kSecondButtonTag = 10026;
    static constexpr int kHeadingTag = 10027;
    static constexpr int kFirstBodyLineTag = 10028;

    // `row` is the row's array of texts (at least four cells); nothing when
    // the row is not usable.
    static engine::RefPtr<DialogTutorialView> createWithParamParent(const engine::Value& row, PelkaCallBack* listener);
    bool initWithRow(const engine::Value& row, PelkaCallBack* listener);

    void onCloseDialogTutorialView();
    void onYesDialogTutorialView();

    int getRowNumber() const { return rowNumber_; }
    int getLabelCount() const { return labelCount_; }
    int getBandHeight() const { return sizeY_; }
    // Rows whose dialog asks yes or no.
    static bool isYesNoRow(int rowNumber) { return rowNumber == 25 || rowNumber == 28; }

protected:
    DialogTutorialView() = default;

private:
    void onDialogFadeDone();
    void showLabels();
    void close(const char* eventName);
    engine::RefPtr<engine::Menu> addButton(const std::string& path, float x, float y, int tag, void (DialogTutorialView::*handler)());

    PelkaCallBack* listener_ = nullptr;
    int rowNumber_ = 0;
    int labelCount_ = 0;
    int sizeY_ = 0;
};

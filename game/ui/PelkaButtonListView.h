#pragma once
// A row of image buttons with one active button (the bottom tab bar).
// Parameter record: "callBackId" (the event it reports), "basePos" ("x_y"),
// "posList" ("x_y" per button, its lower-left corner), "imageNameList",
// "imageNameListActive", "initButtonId" (1 when absent). Button n carries
// the tag n; pressing a button that is not active makes it active and
// reports callBackId with the tag.
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Sprite;
class Menu;
class MenuItemSprite;
}  // namespace engine

class PelkaButtonListView : public AlphaLayer {
public:
    static constexpr float kFadeTime = 0.2f;

    // `callBack` receives the presses; without one, the record's "parent".
    static engine::RefPtr<PelkaButtonListView> createWithParamParent(const engine::Value& param, PelkaCallBack* callBack);
    bool initWithParamParent(const engine::Value& param, PelkaCallBack* callBack);

    // Enables or disables the buttons and fades the bar in or out.
    void changeTouchableState(bool touchable);
    void onButtonPressed(int tag);
    // Shows the button active without reporting it (a screen built again).
    void setActiveButton(int tag);

    int getActiveButtonId() const { return activeButtonId_; }
    engine::Menu* getMenu() const { return menu_; }
    engine::MenuItemSprite* getButton(int tag) const;

    // "x_y" in design units; (0, 0) for a text that is not one.
    static engine::Vec2 parsePosition(const std::string& text);

protected:
    PelkaButtonListView() = default;

private:
    void redrawButtons();
    // The button's picture without its rows below `cutBelow_` (design units in
    // the bar), which something drawn over the bar hides.
    engine::RefPtr<engine::Sprite> buttonPicture(const std::string& path, float buttonY) const;

    PelkaCallBack* callBack_ = nullptr;
    std::string callBackId_;
    std::vector<std::string> imageNames_;
    std::vector<std::string> activeImageNames_;
    int activeButtonId_ = 1;
    engine::Menu* menu_ = nullptr;
    std::vector<float> buttonY_;  // each button's "posList" y
    float cutBelow_ = -1e9f;      // "cutBelow": no cut when absent
};

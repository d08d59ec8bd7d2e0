#pragma once
// The frame every purchase dialog of the shop shares: an AlphaLayer placed
// by its top-left corner that, from its construction until it closes,
// claims every touch (priority -128, swallowing) so nothing below it reacts.
// Its own buttons still work: menus register when they enter the stage,
// after the dialog, and the dispatcher asks the latest of equal priorities
// first. Also the small builders the dialogs lay themselves out with.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchDelegate.h"
#include "ui/AlphaLayer.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Menu;
class Sprite;
}  // namespace engine

class ShopModalView : public AlphaLayer, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr const char* kWindowImage = "Images/util/obj_detail_window.png";
    static constexpr const char* kOkButtonImage = "Images/util/button_tape/tape_button_ok.png";
    static constexpr const char* kNoButtonImage = "Images/util/button_tape/tape_button_no.png";
    static constexpr const char* kCloseButtonImage = "Images/util/button_tape/tape_button_close.png";
    static constexpr const char* kPurchaseButtonImage = "Images/util/button_tape/tape_button_purchase.png";
    static constexpr const char* kSeparatorImage = "Images/util/common_separete_line.png";
    static constexpr const char* kScoreFont = "app_fonts/score_font.fnt";

    bool onTouchBegan(engine::Touch& touch) override;
    // Off the stage (a scene change), a dialog must not keep claiming touches.
    void onExit() override;

    // Stops claiming touches; the dialog's close steps call it before they report.
    void unregisterTouch();
    bool isTouchRegistered() const;

protected:
    ShopModalView() = default;
    // AlphaLayer set-up, anchor (0, 1), and the touch registration.
    bool initModal();

    // The window picture stretched to w x h, centred at (x, y).
    engine::Sprite* addWindow(float w, float h, float x, float y);
    // A picture stretched to w x h with its top left at (x, y).
    engine::Sprite* addPicture(const std::string& path, float w, float h, float x, float y, int tag = -1);
    // A single image button; w or h of 0 keeps the picture's size. Placed with
    // setCenter when `centred`, else with setOrigin.
    engine::Menu* addButton(const std::string& path, std::function<void()> onTap, float x, float y, bool centred,
                            float w = 0, float h = 0, int itemTag = -1);
    // A bitmap label (score font unless named) at setOrigin (x, y).
    engine::LabelBMFont* addBMLabel(const std::string& text, engine::Color3B colour, float scale, float x, float y,
                                    const std::string& font = kScoreFont);
    // A text label centred on (x, y) (setCenterAsHalfAnchor).
    engine::LabelTTF* addTextLabel(const std::string& text, int fontIndex, engine::Color3B colour, float size,
                                   float x, float y);
};

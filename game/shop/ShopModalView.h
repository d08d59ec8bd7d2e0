#pragma once
// The frame every purchase dialog of the shop shares: a modal view (it
// claims every touch from its construction until it closes) with the
// pictures of the shop's dialogs and the small builders the dialogs lay
// themselves out with.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "ui/ModalView.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Menu;
class Sprite;
}  // namespace engine

class ShopModalView : public ModalView {
public:
    static constexpr const char* kWindowImage = "Images/util/obj_detail_window.png";
    static constexpr const char* kOkButtonImage = "Images/util/button_tape/tape_button_ok.png";
    static constexpr const char* kNoButtonImage = "Images/util/button_tape/tape_button_no.png";
    static constexpr const char* kCloseButtonImage = "Images/util/button_tape/tape_button_close.png";
    // The top of the stores' close button, 50 units high: its lower edge
    // clears the banner's top (50) by one unit.
    static constexpr float kCloseButtonTop = 101;
    static constexpr const char* kPurchaseButtonImage = "Images/util/button_tape/tape_button_purchase.png";
    static constexpr const char* kSeparatorImage = "Images/util/common_separete_line.png";
    static constexpr const char* kScoreFont = "app_fonts/score_font.fnt";

protected:
    ShopModalView() = default;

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

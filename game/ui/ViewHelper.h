#pragma once
// Placement, sizing, labels, image buttons and fades on the 320 x 480 design
// grid. One design unit is `layoutScale` points (window width / 320); every
// operation here takes design units unless it says points.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
class Sprite;
class LabelTTF;
class LabelBMFont;
class Menu;
class MenuItemSprite;
}  // namespace engine

class ViewHelper {
public:
    using ButtonCallback = std::function<void(engine::Node* sender)>;

    // The design scale s (points per design unit).
    static float layoutScale();

    // --- positioning and sizing
    // Anchor (0, 1) (top left) at (s x, s y).
    static void setOrigin(engine::Node* node, float x, float y);
    // Position (s x, s y); the anchor stays.
    static void setOriginWithOutAnchor(engine::Node* node, float x, float y);
    // Anchor (0.5, 0.5) at (s x, s y).
    static void setCenterAsHalfAnchor(engine::Node* node, float x, float y);
    static void setCenterAsScale(engine::Node* node, float x, float y);
    // Anchor (0, 1), placed so that the centre of the unscaled node lands on (s x, s y).
    static void setCenter(engine::Node* node, float x, float y);
    // Anchor (0, 1) at (0, s height).
    static void setSizeOriginFit(engine::Node* node, engine::Size size);
    // Stretches the node to w x h design units.
    static void setScale(engine::Node* node, float w, float h);
    // Content size (s w, s h).
    static void setContentSize(engine::Node* node, float w, float h);
    static void setContentSizeAndScale(engine::Node* node, float w, float h);
    static engine::Vec2 getScalePos(float x, float y);
    static engine::Vec2 getPosionAsScale(engine::Vec2 point);
    // The black backdrop larger than the grid (and the screen) on every side.
    static engine::RefPtr<engine::Sprite> createCommonBgPaper();
    // A black picture at `opacity` over the whole screen: a dialog's shade or
    // a fade to black. It reaches a screen's height past the top and the
    // bottom edge, so it covers the screen inside a view its scene moves up
    // or down too (the shop's dialogs on tall and on wide screens).
    static engine::RefPtr<engine::Sprite> createScreenShade(std::uint8_t opacity);
    // Continues a picture past its lower (`below`) or upper edge by `units`
    // design units in the mean colour and alpha of that edge row, so a picture drawn for
    // the 320 x 568 grid covers a taller screen. The band is the picture's
    // child: it overlaps an opaque edge by one row of the picture's own (no
    // seam) and meets a translucent one exactly (no darker line). Nothing
    // when the picture's pixels cannot be read.
    static engine::Sprite* extendPictureEdge(engine::Sprite* picture, bool below, float units);

    // --- labels
    // Font names of the indexes 0 to 7 (others give the font of index 1).
    static std::string getActualFontName(int index);
    // Font size trunc(size x s).
    static engine::RefPtr<engine::LabelTTF> createTextLabel(const std::string& text, int fontIndex,
                                                            engine::Color3B colour, float size);
    // Scale multiplied by factor; no design scale applied.
    static engine::RefPtr<engine::LabelBMFont> createBMLabel(const std::string& text, const std::string& fontFile,
                                                             engine::Color3B colour, float factor);

    // --- image buttons; the pressed image is the picture tinted (166, 166, 166)
    static engine::RefPtr<engine::MenuItemSprite> createImageButton(const std::string& path, ButtonCallback callback);
    // The item in a menu of its own, sized like the picture, whose anchor counts
    // for its position; the picture is centred on the menu's lower-left corner.
    static engine::RefPtr<engine::Menu> createImageButtonAsSingle(const std::string& path, ButtonCallback callback);
    static engine::RefPtr<engine::Menu> createImageButtonAsSingleWithTag(const std::string& path,
                                                                         ButtonCallback callback, int tag);
    static void changeButtonImage(engine::MenuItemSprite* item, const std::string& path);
    static void changeSingleMenuButtonImage(engine::Menu* menu, const std::string& path);

    // --- fades (to 255 or 0) and moves (seconds)
    static void viewFade(engine::Node* node, float t, bool fadeIn);
    static void viewFadeWithDelay(engine::Node* node, float delay, float t, bool fadeIn);
    static void viewFadeWithCallBack(engine::Node* node, float t, bool fadeIn, std::function<void()> callback);
    // (x, y) in points (pass getScalePos for design units).
    static void viewMove(engine::Node* node, float t, float x, float y);

    static constexpr engine::Color3B kPressedTint{166, 166, 166};
};

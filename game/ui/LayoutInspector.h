#pragma once
// Looks at the drawn node tree as a player sees it: where each control is
// drawn, which controls a finger can reach now (under a dialog only the
// dialog's; in a list only the rows the list shows), and what is wrong with
// the layout: a reachable control not wholly on the screen, two reachable
// controls that overlap, a control or a text partly under the host's banner
// or under the tab bar, a text cut by the screen, by the list that shows it or
// by the window it stands in, a text with an opaque picture drawn over its
// middle ("text hidden") or over a part of it ("label covered": another row,
// a button, a picture), a text of a lower layer showing through a
// translucent picture drawn over it, a picture the player must see (the
// card, a product picture) covered by a control or a currency display, and a
// purchase button that is not level with its offer's row. Boxes are in window
// points, origin bottom left.
//
// Offer rows are found by node names: the pieces of offer i are named
// offerRowName(i) and its purchase buttons offerButtonName(i), siblings in
// one dialog. The tab bar is the node named kTabBarName; a picture the player
// must see is a node named kMustSeeName or a view of a kind listed in
// LayoutInspector.cpp (the field's card, a card of the draw, a product picture).
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

struct LayoutProblem {
    // "off screen", "overlap", "hidden", "under the banner", "under the tab bar",
    // "text cut", "text hidden", "label covered", "showing through",
    // "picture covered", "offer row"
    std::string kind;
    std::string node;  // the node's path in the tree
    std::string other;  // the second node, when there is one
    std::vector<engine::Rect> boxes;
    // One line: kind, nodes and boxes.
    std::string describe() const;
};

class LayoutInspector {
public:
    struct Control {
        engine::Node* node = nullptr;  // the menu item
        engine::Rect box;              // as drawn, cut to the list that shows it
        std::string path;
    };

    // The name of a node whose box the host draws over (the banner's web
    // view): nothing the player should see or tap may lie under it.
    static constexpr const char* kHostCoverName = "hostCover";
    // The name of the root's tab bar: what is drawn under its buttons is hidden.
    static constexpr const char* kTabBarName = "tabBar";
    // The name of a picture the player must see whole.
    static constexpr const char* kMustSeeName = "mustSee";

    static std::string offerRowName(int offer);
    static std::string offerButtonName(int offer);

    // The node's content rectangle on the screen.
    static engine::Rect screenBox(const engine::Node* node);
    // Where the player sees a control: for a menu, its items' pictures
    // together; otherwise the node's own box.
    static engine::Rect drawnBox(const engine::Node* node);
    // The middle of drawnBox in window pixels (origin top left): where a
    // finger taps the control.
    static engine::Vec2 tapPixelOf(const engine::Node* node);
    // "RootScene/ShoppingScene/Menu#3/MenuItemSprite": class names (or the
    // node's name) with the tag, from the root down.
    static std::string pathOf(const engine::Node* node);

    // Walks the tree under `root` (usually the running scene) once.
    explicit LayoutInspector(engine::Node* root);

    const std::vector<Control>& reachableControls() const { return controls_; }
    // Every problem on a screen of `screen` points.
    std::vector<LayoutProblem> check(engine::Size screen) const;

private:
    void collectControls();
    void checkTexts(engine::Size screen, std::vector<LayoutProblem>& problems) const;
    // A text whose middle has an opaque picture drawn over it.
    void checkHiddenTexts(engine::Size screen, std::vector<LayoutProblem>& problems) const;
    std::vector<engine::Rect> hostCovers() const;
    // The index in drawing order from which what is drawn is what the player
    // reads now: after the last picture over most of the screen (a backdrop,
    // a dimmer however light) and not under a dialog that claims every touch.
    size_t firstSeen(const std::vector<engine::Node*>& drawn, engine::Size screen) const;
    void checkTabBar(const std::vector<engine::Node*>& drawn, size_t first, std::vector<LayoutProblem>& problems) const;
    void checkCoveredLabels(const std::vector<engine::Node*>& drawn, size_t first,
                            std::vector<LayoutProblem>& problems) const;
    void checkShowThrough(const std::vector<engine::Node*>& drawn, engine::Size screen,
                          std::vector<LayoutProblem>& problems) const;
    void checkMustSeePictures(const std::vector<engine::Node*>& drawn, size_t first,
                              std::vector<LayoutProblem>& problems) const;
    void checkOfferRows(std::vector<LayoutProblem>& problems) const;

    engine::Node* root_;
    engine::Node* modal_ = nullptr;  // the dialog that claims every touch, if any
    std::vector<Control> controls_;
};

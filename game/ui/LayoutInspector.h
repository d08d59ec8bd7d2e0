#pragma once
// Looks at the drawn node tree as a player sees it: where each control is
// drawn, which controls a finger can reach now (under a dialog only the
// dialog's; in a list only the rows the list shows), and what is wrong with
// the layout: a reachable control not wholly on the screen, two reachable
// controls that overlap, a text cut by the screen, by the list that shows
// it, by the window it stands in or by the host's banner, a text with an
// opaque picture drawn over its middle, and a purchase button that is not level
// with its offer's row. Boxes are in window points, origin bottom left.
//
// Offer rows are found by node names: the pieces of offer i are named
// offerRowName(i) and its purchase buttons offerButtonName(i), siblings in
// one dialog.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

struct LayoutProblem {
    std::string kind;  // "off screen", "overlap", "hidden", "text cut", "text hidden", "offer row"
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
    void checkOfferRows(std::vector<LayoutProblem>& problems) const;

    engine::Node* root_;
    engine::Node* modal_ = nullptr;  // the dialog that claims every touch, if any
    std::vector<Control> controls_;
};

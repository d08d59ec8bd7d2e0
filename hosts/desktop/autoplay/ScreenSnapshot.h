#pragma once
// What is on the screen in one frame, read from the drawn tree of the
// running scene: every visible picture, text and button with its box in
// window points. The player decides from this alone; it never asks the game
// what a node means.
#include <optional>
#include <string>
#include <vector>

#include "hosts/desktop/autoplay/ScreenItem.h"

namespace engine {
class Node;
}

class ScreenSnapshot {
public:
    // The running scene now; empty when there is none.
    static ScreenSnapshot take();

    const std::vector<ScreenItem>& items() const { return items_; }
    engine::Size windowSize() const { return window_; }

    // Reachable items whose content ends with `suffix` (a picture's file name,
    // a whole text), in drawing order.
    std::vector<const ScreenItem*> find(ScreenItem::Kind kind, const std::string& suffix) const;
    const ScreenItem* first(ScreenItem::Kind kind, const std::string& suffix) const;
    // Reachable texts that contain `part`.
    std::vector<const ScreenItem*> textsContaining(const std::string& part) const;
    // The enabled button of that picture, the top-most one.
    const ScreenItem* button(const std::string& pictureSuffix) const;
    bool has(ScreenItem::Kind kind, const std::string& suffix) const { return first(kind, suffix) != nullptr; }
    // Texts drawn inside `box` (for reading a cell or a dialog).
    std::vector<const ScreenItem*> textsInside(const engine::Rect& box) const;
    std::vector<const ScreenItem*> picturesInside(const engine::Rect& box, const std::string& suffix) const;

    // A point of the item that no button drawn above it covers, nearest its
    // centre; none when buttons cover all of it.
    std::optional<engine::Vec2> freePoint(const ScreenItem& item) const;

    // One line per reachable item (for the log of a stuck run).
    std::string describe() const;

private:
    void walk(const engine::Node& node, engine::Rect clip, int& depth);
    void add(const engine::Node& node, ScreenItem::Kind kind, std::string content, const engine::Rect& clip, int depth);

    std::vector<ScreenItem> items_;
    engine::Size window_;
};

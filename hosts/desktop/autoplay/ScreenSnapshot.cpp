/*
 * Flattens the running scene into a list of pictures, texts and buttons, then answers questions
 * about that list. take() starts walk() at the scene with the window as the clip; walk() goes
 * depth first, and add() records each item's full box and what the clip leaves of it. The finders
 * return pointers into the snapshot's own items, so they are valid only while it lives. The node
 * pointers belong to the scene and are good only until the tree changes.
 */
#include "hosts/desktop/autoplay/ScreenSnapshot.h"

#include <algorithm>
#include <cstdio>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Boxes that merely touch count as disjoint. Spans 0 to 100 and 80 to 200 leave 80 to 100,
    // while 0 to 100 and 100 to 200 leave nothing.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test must come first, because the unsigned subtraction would wrap round for a
    // text shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The picture a button shows: the first sprite among its images.
std::string buttonPicture(const engine::Node& item) {
    for (const auto& child : item.getChildren())
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get()))
            if (sprite->getTexture()) return sprite->getTexture()->name();
    return {};
}

}  // namespace

ScreenSnapshot ScreenSnapshot::take() {
    ScreenSnapshot snapshot;
    engine::Director& director = engine::Director::instance();
    snapshot.window_ = director.winSize();
    // Without a running scene the snapshot has its window size but no items, and every search
    // comes back empty.
    if (engine::Scene* scene = director.runningScene()) {
        int depth = 0;
        snapshot.walk(*scene, {0, 0, snapshot.window_.width, snapshot.window_.height}, depth);
    }
    return snapshot;
}

// The clip is passed by value, so narrowing it affects this node's subtree and not its siblings.
// The depth is one shared counter that grows through the whole walk, so a later node always has a
// higher number.
void ScreenSnapshot::walk(const engine::Node& node, engine::Rect clip, int& depth) {
    // A hidden node hides its whole subtree, so the children are not visited either.
    if (!node.isVisible()) return;
    ++depth;
    if (const auto* scroll = dynamic_cast<const engine::ScrollView*>(&node); scroll && scroll->isClippingToBounds()) {
        const engine::Size view = scroll->getViewSize();
        // Intersecting with the inherited clip makes nested scroll views narrow each other. The
        // view's rectangle is first brought to world coordinates, which the clip uses.
        clip = intersection(clip, node.nodeToWorldTransform().applyToRect({0, 0, view.width, view.height}));
    }
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(&node)) {
        add(node, ScreenItem::Kind::Button, buttonPicture(node), clip, depth);
        // add() always appends, so the last item is the button just recorded. Other kinds keep
        // enabled at its default of true.
        items_.back().enabled = item->isEnabled();
    } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        if (sprite->getTexture()) add(node, ScreenItem::Kind::Picture, sprite->getTexture()->name(), clip, depth);
    } else if (const auto* ttf = dynamic_cast<const engine::LabelTTF*>(&node)) {
        add(node, ScreenItem::Kind::Text, ttf->getString(), clip, depth);
    } else if (const auto* bm = dynamic_cast<const engine::LabelBMFont*>(&node)) {
        add(node, ScreenItem::Kind::Text, bm->getString(), clip, depth);
    }
    // Children of a button are walked too, so its image and caption also appear as items of their
    // own, with a higher depth than the button.
    for (const auto& child : node.getChildren()) walk(*child, clip, depth);
}

void ScreenSnapshot::add(const engine::Node& node, ScreenItem::Kind kind, std::string content, const engine::Rect& clip,
                         int depth) {
    ScreenItem item;
    item.kind = kind;
    item.content = std::move(content);
    const engine::Size size = node.getContentSize();
    item.box = node.nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    item.reachable = intersection(item.box, clip);
    // Scales the opacity to 0..1. onScreen() wants more than 0.05, so an opacity of 12 counts as
    // invisible and 13 as visible.
    item.alpha = node.getOpacity() / 255.0f;
    item.tag = node.getTag();
    item.depth = depth;
    item.node = &node;
    items_.push_back(std::move(item));
}

std::vector<const ScreenItem*> ScreenSnapshot::find(ScreenItem::Kind kind, const std::string& suffix) const {
    std::vector<const ScreenItem*> found;
    for (const auto& item : items_)
        if (item.kind == kind && item.onScreen() && endsWith(item.content, suffix)) found.push_back(&item);
    return found;
}

const ScreenItem* ScreenSnapshot::first(ScreenItem::Kind kind, const std::string& suffix) const {
    auto found = find(kind, suffix);
    return found.empty() ? nullptr : found.front();
}

std::vector<const ScreenItem*> ScreenSnapshot::textsContaining(const std::string& part) const {
    std::vector<const ScreenItem*> found;
    for (const auto& item : items_)
        if (item.kind == ScreenItem::Kind::Text && item.onScreen() && item.content.find(part) != std::string::npos)
            found.push_back(&item);
    return found;
}

// Of several enabled matches the one drawn last wins, so a dialog's button is preferred to one
// with the same picture beneath it.
const ScreenItem* ScreenSnapshot::button(const std::string& pictureSuffix) const {
    const ScreenItem* top = nullptr;
    for (const ScreenItem* item : find(ScreenItem::Kind::Button, pictureSuffix))
        if (item->enabled && (!top || item->depth > top->depth)) top = item;
    return top;
}

std::vector<const ScreenItem*> ScreenSnapshot::textsInside(const engine::Rect& box) const {
    std::vector<const ScreenItem*> found;
    // A text counts as inside when the centre of its reachable part is in the box; an overlap at
    // the edge is not enough.
    for (const auto& item : items_)
        if (item.kind == ScreenItem::Kind::Text && item.onScreen() && box.containsPoint(item.tapPoint()))
            found.push_back(&item);
    return found;
}

std::vector<const ScreenItem*> ScreenSnapshot::picturesInside(const engine::Rect& box, const std::string& suffix) const {
    std::vector<const ScreenItem*> found;
    for (const ScreenItem* item : find(ScreenItem::Kind::Picture, suffix))
        if (box.containsPoint(item->tapPoint())) found.push_back(item);
    return found;
}

// Finds a point of the item that no button drawn above it would catch. Pictures and texts above
// are ignored, disabled buttons are not. Nothing is returned when the item is off screen or every
// grid point is covered.
std::optional<engine::Vec2> ScreenSnapshot::freePoint(const ScreenItem& item) const {
    if (!item.onScreen()) return std::nullopt;
    std::vector<const ScreenItem*> above;
    for (const auto& other : items_)
        if (other.kind == ScreenItem::Kind::Button && other.onScreen() && other.depth > item.depth &&
            other.node != item.node && other.reachable.intersects(item.reachable))
            above.push_back(&other);
    // Points on a 9 x 9 grid over the reachable box, the centre first, then outwards.
    constexpr int kGrid = 9;
    std::vector<engine::Vec2> points;
    // The points are the centres of the grid cells, so a box 90 wide is tried at 5, 15 and so on
    // to 85. Nine being odd, the middle cell falls on the exact centre.
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            points.push_back({item.reachable.origin.x + item.reachable.size.width * (i + 0.5f) / kGrid,
                              item.reachable.origin.y + item.reachable.size.height * (j + 0.5f) / kGrid});
    const engine::Vec2 centre = item.tapPoint();
    // Squared distances order the points as well as true ones would. The stable sort keeps ties in
    // grid order, so the same layout gives the same point each time.
    std::stable_sort(points.begin(), points.end(), [&](engine::Vec2 a, engine::Vec2 b) {
        return (a - centre).x * (a - centre).x + (a - centre).y * (a - centre).y <
               (b - centre).x * (b - centre).x + (b - centre).y * (b - centre).y;
    });
    for (engine::Vec2 p : points)
        if (std::none_of(above.begin(), above.end(), [&](const ScreenItem* b) { return b->reachable.containsPoint(p); }))
            return p;
    return std::nullopt;
}

std::string ScreenSnapshot::describe() const {
    // Indexed by the value of ScreenItem::Kind, so the names must follow the order of that enum.
    static const char* kKinds[] = {"picture", "text", "button"};
    std::string out;
    char line[512];
    for (const auto& item : items_) {
        if (!item.onScreen()) continue;
        std::snprintf(line, sizeof line, "  %s%s '%s' at %.0f,%.0f %.0fx%.0f alpha %.2f tag %d\n",
                      kKinds[static_cast<int>(item.kind)], item.enabled ? "" : " (disabled)", item.content.c_str(),
                      item.reachable.origin.x, item.reachable.origin.y, item.reachable.size.width,
                      item.reachable.size.height, item.alpha, item.tag);
        out += line;
    }
    return out;
}

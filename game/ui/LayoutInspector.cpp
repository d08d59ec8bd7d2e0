#include "ui/LayoutInspector.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "ui/RectPolygon.h"

using engine::Node;
using engine::Rect;

namespace {

// Boxes may meet at an edge, or be off by rounding, without a fault.
constexpr float kTolerance = 1.0f;
// A picture over this share of the screen is a backdrop or a dimmer: what is
// drawn before it is not what the player reads now.
constexpr float kBackdropShare = 0.75f;
// A text with this share of its box under an opaque picture is covered.
constexpr float kCoveredShare = 0.1f;
// A picture with this share of it under one opaque picture of another view
// is the background of that view.
constexpr float kOverlaidShare = 0.3f;
// Pictures this opaque hide what is under them; fainter than kFaintAlpha they
// barely show at all.
constexpr float kOpaqueAlpha = 0.95f;
constexpr float kFaintAlpha = 0.1f;

// The name of the node's actual class without its namespace, so engine::Sprite becomes Sprite. If
// demangling fails, the raw type name is used. The demangled text is allocated with malloc, so it
// must be released with free.
std::string className(const Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

float right(const Rect& r) { return r.origin.x + r.size.width; }
float top(const Rect& r) { return r.origin.y + r.size.height; }

Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
    float x1 = std::min(right(a), right(b)), y1 = std::min(top(a), top(b));
    // Boxes that merely touch, such as 0..10 and 10..20, give an empty box, which stays empty
    // through further intersections.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect unite(const Rect& a, const Rect& b) {
    // A box without width and height stands for "nothing yet", so a running union can start from a
    // default one. Only `a` is tested: an empty `b` still stretches the result to its origin.
    if (a.size.width <= 0 && a.size.height <= 0) return b;
    float x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    float x1 = std::max(right(a), right(b)), y1 = std::max(top(a), top(b));
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool isEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

// Whether `inner` lies within `outer`, give or take the tolerance.
bool within(const Rect& inner, const Rect& outer) {
    return inner.origin.x >= outer.origin.x - kTolerance && inner.origin.y >= outer.origin.y - kTolerance &&
           right(inner) <= right(outer) + kTolerance && top(inner) <= top(outer) + kTolerance;
}

// The shared part must exceed the tolerance in both directions: 0..10 and 9..20 share 1 and do not
// count, 0..10 and 8..20 share 2 and do.
bool overlaps(const Rect& a, const Rect& b) {
    Rect both = intersection(a, b);
    return both.size.width > kTolerance && both.size.height > kTolerance;
}

void walk(Node* node, const std::function<void(Node*)>& visit);

// Shown: the node and every ancestor visible, below the root.
bool isShown(const Node* node, const Node* root) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == root) return true;
    }
    // The chain of parents ended without meeting the root, so the node is not in the inspected
    // tree.
    return false;
}

// The box cut to every clipping list above the node.
Rect clippedBox(const Node* node, Rect box) {
    // Begins at the parent, so a list is not cut by its own bounds; nested lists cut the box one
    // after another.
    for (const Node* n = node->getParent(); n; n = n->getParent())
        if (auto* scroll = dynamic_cast<const engine::ScrollView*>(n); scroll && scroll->isClippingToBounds())
            box = intersection(box, LayoutInspector::screenBox(scroll));
    return box;
}

// Finds the nearest clipping list above the node. `cell` becomes the ancestor directly under the
// list's container, which may be the node itself, or null when the node is not inside the
// container. Without a list, `cell` is left untouched, so the caller must initialise it.
const engine::ScrollView* clippingListOf(const Node* node, const Node** cell) {
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        auto* scroll = dynamic_cast<const engine::ScrollView*>(n);
        if (!scroll || !scroll->isClippingToBounds()) continue;
        // The cell: the node just under the list's container.
        *cell = nullptr;
        const Node* c = node;
        for (const Node* p = node->getParent(); p; c = p, p = p->getParent())
            if (p == scroll->getContainer()) {
                *cell = c;
                break;
            }
        return scroll;
    }
    return nullptr;
}

// A label's text on one line, for messages.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// Points into the label itself, so the result must not outlive the label or a change of its text.
// Null means the node is no label; an empty label gives a pointer to an empty string, which
// callers test separately.
const std::string* labelText(const Node* node) {
    if (auto* ttf = dynamic_cast<const engine::LabelTTF*>(node)) return &ttf->getString();
    if (auto* bm = dynamic_cast<const engine::LabelBMFont*>(node)) return &bm->getString();
    return nullptr;
}

bool isWindowPicture(const Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return false;
    // The texture's name alone decides, so a frame whose texture lacks "window" in its name takes
    // no part in the text check.
    return sprite->getTexture()->name().find("window") != std::string::npos;
}

// Visits a node before its children and the children in their stored order, which the cover checks
// read as drawing order. Returning from `visit` skips only that one node: its children and the
// rest are still visited. `visit` must not add or remove children while the loop runs over them.
void walk(Node* node, const std::function<void(Node*)>& visit) {
    visit(node);
    for (auto& child : node->getChildren()) walk(child.get(), visit);
}

std::string boxText(const Rect& r) {
    char text[96];
    // Rounded to whole units, so two boxes in a message can look equal though they differ by a
    // fraction.
    std::snprintf(text, sizeof text, "[%.0f,%.0f %.0fx%.0f]", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}


float area(const Rect& r) { return isEmpty(r) ? 0 : r.size.width * r.size.height; }

// Whether `node` is `ancestor` or lies under it.
bool isWithin(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Views whose pictures the player must see whole, by kind.
bool isMustSee(const Node* node) {
    if (node->getName() == LayoutInspector::kMustSeeName) return true;
    static const char* const kKinds[] = {"MainCharacterView", "EvolveEventCardView", "ProductImageView"};
    const std::string name = className(node);
    for (const char* kind : kKinds)
        if (name == kind) return true;
    return false;
}

bool isCurrencyDisplay(const Node* node) {
    const std::string name = className(node);
    return name == "CurrentMoneyView" || name == "CurrentPurchaseItemView";
}

// How much of what is under it a picture lets through, 0 (none) to 1: a
// sprite with a texture or a filled rectangle by its opacity, a drawn
// rectangle by its fill; -1 for a node that draws nothing.
float pictureAlpha(const Node* node) {
    const float opacity = node->getOpacity() / 255.0f;
    if (auto* rect = dynamic_cast<const RectPolygon*>(node))
        return rect->shapeCount() ? rect->fillColor().a * opacity : -1;
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if ((sprite && sprite->getTexture()) || dynamic_cast<const engine::LayerColor*>(node)) return opacity;
    return -1;
}

}  // namespace

std::string LayoutProblem::describe() const {
    // Gives a line such as "overlap: A and B [0,0 10x10] [5,0 10x10]".
    std::string line = kind + ": " + node;
    if (!other.empty()) line += " and " + other;
    for (const Rect& box : boxes) {
        line += ' ';
        line += boxText(box);
    }
    return line;
}

// checkOfferRows looks for these same two prefixes, so they have to be changed together.
std::string LayoutInspector::offerRowName(int offer) { return "offerRow" + std::to_string(offer); }
std::string LayoutInspector::offerButtonName(int offer) { return "offerButton" + std::to_string(offer); }

Rect LayoutInspector::screenBox(const Node* node) {
    if (auto* rect = dynamic_cast<const RectPolygon*>(node); rect && rect->shapeCount()) {
        // A drawn rectangle has no size of its own: its corners are its box.
        engine::Vec2 from = rect->corners()[0], to = rect->corners()[2];
        Rect local(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y));
        return node->nodeToWorldTransform().applyToRect(local);
    }
    engine::Size size = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

// A menu's own size need not match its buttons, so its box is the union of its visible items; a
// menu without such items falls back to its content size.
Rect LayoutInspector::drawnBox(const Node* node) {
    if (auto* menu = dynamic_cast<const engine::Menu*>(node)) {
        Rect box;
        for (auto& child : menu->getChildren())
            if (dynamic_cast<const engine::MenuItem*>(child.get()) && child->isVisible())
                box = unite(box, screenBox(child.get()));
        if (!isEmpty(box)) return box;
    }
    return screenBox(node);
}

engine::Vec2 LayoutInspector::tapPixelOf(const Node* node) {
    Rect box = drawnBox(node);
    engine::Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return engine::Director::instance().convertToUI(centre);
}

// Written from the topmost ancestor down, which may lie above the inspected root. A node without a
// name shows its class, and a tag is appended, as in "BaseScene/Menu#10025".
std::string LayoutInspector::pathOf(const Node* node) {
    std::string path;
    for (const Node* n = node; n; n = n->getParent()) {
        std::string part = n->getName().empty() ? className(n) : n->getName();
        if (n->getTag() != Node::kInvalidTag) {
            part += '#';
            part += std::to_string(n->getTag());
        }
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

LayoutInspector::LayoutInspector(Node* root) : root_(root) { collectControls(); }

void LayoutInspector::collectControls() {
    if (!root_) return;
    // A touch asks the handlers in this order; a dialog (a node that is
    // neither a menu nor a list, registered before the buttons' priority
    // ends) claims every touch, so nothing after it is reached.
    for (const auto& entry : engine::Director::instance().touchDispatcher().handlersInOrder()) {
        // Handlers that are not nodes, or not on the running stage, have no place in the layout.
        auto* node = dynamic_cast<Node*>(entry.delegate);
        if (!node || !node->isRunning()) continue;
        auto* menu = dynamic_cast<engine::Menu*>(node);
        if (!menu) {
            bool list = dynamic_cast<engine::ScrollView*>(node) != nullptr;
            if (!list && entry.priority < 0 && entry.swallows) {
                modal_ = node;
                break;
            }
            // Lists, and nodes that let touches through, do not stop the search for menus behind
            // them.
            continue;
        }
        // The items below need only their own flags tested, because the menu and its ancestors are
        // known to be shown here.
        if (!menu->isEnabled() || !isShown(menu, root_)) continue;
        for (auto& child : menu->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child.get());
            if (!item || !item->isVisible() || !item->isEnabled()) continue;
            // Only the part left visible by the lists is kept, so a half-scrolled button is judged
            // by the half that shows.
            Rect box = clippedBox(item, screenBox(item));
            if (isEmpty(box)) continue;  // scrolled out of its list
            controls_.push_back({item, box, pathOf(item)});
        }
    }
}

std::vector<Rect> LayoutInspector::hostCovers() const {
    std::vector<Rect> covers;
    if (!root_) return covers;
    walk(root_, [&](Node* node) {
        // The name alone counts; a node with it is taken as covering its box even when it is
        // invisible.
        if (node->getName() == kHostCoverName) covers.push_back(screenBox(node));
    });
    return covers;
}

// A picture that hides what is drawn under it: shown, mostly opaque, a
// sprite with a texture or a filled rectangle (a layer that only groups
// others draws nothing).
static bool isOpaquePicture(Node* node, Node* root) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    bool draws = (sprite && sprite->getTexture()) || dynamic_cast<engine::LayerColor*>(node);
    // Half of the 0 to 255 range or more hides what is below. Only the node's own opacity is read,
    // not that of its ancestors.
    return draws && isShown(node, root) && node->getOpacity() >= 128;
}

// Pictures drawn after `control` (over it) that cover `point`: shown,
// mostly opaque sprites and filled shapes outside the control's own menu.
static std::string coverOf(Node* root, const Node* control, engine::Vec2 point) {
    const Node* menu = control->getParent();
    bool after = false;
    std::string cover;
    walk(root, [&](Node* node) {
        if (node == control) {
            after = true;
            return;
        }
        // The walk cannot be stopped, so once the first cover is found the remaining nodes are
        // passed over here.
        if (!after || !cover.empty()) return;
        for (const Node* n = node; n; n = n->getParent())
            if (n == menu) return;  // the control's own pictures
        // (a text on a button is part of it)
        if (isOpaquePicture(node, root) && LayoutInspector::screenBox(node).containsPoint(point))
            cover = LayoutInspector::pathOf(node);
    });
    return cover;
}

std::vector<LayoutProblem> LayoutInspector::check(engine::Size screen) const {
    std::vector<LayoutProblem> problems;
    const Rect screenRect(0, 0, screen.width, screen.height);
    const std::vector<Rect> covers = hostCovers();
    for (const Control& c : controls_) {
        if (!within(c.box, screenRect)) problems.push_back({"off screen", c.path, "", {c.box, screenRect}});
        // The banner is the host's, drawn over everything: a control partly
        // behind it shows a sliver, and a finger on the banner meant for it
        // reaches the banner instead.
        engine::Vec2 middle(c.box.origin.x + c.box.size.width / 2, c.box.origin.y + c.box.size.height / 2);
        for (const Rect& cover : covers)
            if (overlaps(c.box, cover)) problems.push_back({"under the banner", c.path, "", {c.box, cover}});
        std::string over = coverOf(root_, c.node, middle);
        if (!over.empty()) problems.push_back({"hidden", c.path, over, {c.box}});
    }
    for (size_t i = 0; i < controls_.size(); ++i)
        for (size_t j = i + 1; j < controls_.size(); ++j)
            if (overlaps(controls_[i].box, controls_[j].box))
                problems.push_back(
                    {"overlap", controls_[i].path, controls_[j].path, {controls_[i].box, controls_[j].box}});
    checkTexts(screen, problems);
    checkHiddenTexts(screen, problems);
    if (root_) {
        std::vector<Node*> drawn;  // in drawing order
        walk(root_, [&](Node* node) { drawn.push_back(node); });
        const size_t first = firstSeen(drawn, screen);
        checkTabBar(drawn, first, problems);
        checkCoveredLabels(drawn, first, problems);
        checkShowThrough(drawn, screen, problems);
        checkMustSeePictures(drawn, first, problems);
    }
    checkOfferRows(problems);
    return problems;
}

void LayoutInspector::checkTexts(engine::Size screen, std::vector<LayoutProblem>& problems) const {
    if (!root_) return;
    const Rect screenRect(0, 0, screen.width, screen.height);
    walk(root_, [&](Node* node) {
        const std::string* text = labelText(node);
        if (!text || text->empty() || node->getOpacity() == 0 || !isShown(node, root_)) return;
        Rect box = screenBox(node);
        if (isEmpty(box)) return;
        const Node* cell = nullptr;
        if (const engine::ScrollView* list = clippingListOf(node, &cell)) {
            Rect view = screenBox(list);
            // A strip no thicker than the tolerance also counts as scrolled away.
            if (!overlaps(box, view)) return;  // a row scrolled away
            // A row the list shows whole must show its texts whole.
            if (cell && within(clippedBox(cell, screenBox(cell)), view) && within(screenBox(cell), view) &&
                !within(box, view))
                problems.push_back({"text cut", pathOf(node) + " " + quoted(*text), pathOf(list), {box, view}});
            // From here on only the part the list shows is judged; otherwise the rest of a long
            // list would be reported as off the screen.
            box = intersection(box, view);
        }
        if (!within(box, screenRect)) {
            problems.push_back({"text cut", pathOf(node) + " " + quoted(*text), "the screen", {box, screenRect}});
            // One report is enough for such a text, so the banner and window checks are left out.
            return;
        }
        for (const Rect& cover : hostCovers())
            if (overlaps(box, cover))
                problems.push_back({"text cut", pathOf(node) + " " + quoted(*text), "the banner", {box, cover}});
        // A text that stands in a window picture stays inside it.
        if (Node* parent = node->getParent()) {
            engine::Vec2 middle(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
            for (auto& sibling : parent->getChildren()) {
                if (!isWindowPicture(sibling.get()) || !sibling->isVisible()) continue;
                Rect window = screenBox(sibling.get());
                // A text belongs to a window when its middle lies in it. With a window from 100 to
                // 200, a text from 90 to 180 has its middle at 135 and is reported for sticking
                // out by 10. Only siblings of the text are considered.
                if (window.containsPoint(middle) && !within(box, window))
                    problems.push_back(
                        {"text cut", pathOf(node) + " " + quoted(*text), pathOf(sibling.get()), {box, window}});
            }
        }
    });
}

void LayoutInspector::checkHiddenTexts(engine::Size screen, std::vector<LayoutProblem>& problems) const {
    if (!root_) return;
    std::vector<Node*> drawn;  // in drawing order
    walk(root_, [&](Node* node) { drawn.push_back(node); });
    const size_t first = firstSeen(drawn, screen);
    // Pictures inside a menu are buttons (some only a tap area): the check
    // of controls judges them.
    auto isButtonPicture = [](const Node* node) {
        for (const Node* n = node->getParent(); n; n = n->getParent())
            if (dynamic_cast<const engine::Menu*>(n)) return true;
        return false;
    };
    for (size_t i = first; i < drawn.size(); ++i) {
        Node* node = drawn[i];
        const std::string* text = labelText(node);
        if (!text || text->empty() || node->getOpacity() == 0 || !isShown(node, root_)) continue;
        Rect box = clippedBox(node, screenBox(node));
        if (isEmpty(box)) continue;  // scrolled out of its list
        engine::Vec2 middle(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            if (!isOpaquePicture(drawn[j], root_) || isButtonPicture(drawn[j]) ||
                !clippedBox(drawn[j], screenBox(drawn[j])).containsPoint(middle))
                continue;
            problems.push_back({"text hidden", pathOf(node) + " " + quoted(*text), pathOf(drawn[j]),
                                {box, screenBox(drawn[j])}});
            break;
        }
    }
}

size_t LayoutInspector::firstSeen(const std::vector<Node*>& drawn, engine::Size screen) const {
    // What lies under the last picture over most of the screen (a scene's
    // backdrop, a dialog's dimmer however light, which may leave a strip of
    // a tall screen free) is not what the player reads now.
    const Rect screenRect(0, 0, screen.width, screen.height);
    const float screenArea = screen.width * screen.height;
    size_t first = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        Rect onScreen = intersection(screenBox(drawn[i]), screenRect);
        Node* node = drawn[i];
        bool picture = node->supportsOpacity() && !labelText(node) && !dynamic_cast<engine::Menu*>(node) &&
                       node->getOpacity() > 0 && isShown(node, root_);
        if (picture && area(onScreen) >= kBackdropShare * screenArea) first = i + 1;
    }
    // Nor is what a dialog that claims every touch is drawn over.
    if (modal_)
        if (auto at = std::find(drawn.begin(), drawn.end(), modal_); at != drawn.end())
            first = std::max(first, size_t(at - drawn.begin()));
    return first;
}

// A text the player reads: shown, not empty, seen (from `first` on).
static bool isReadText(Node* node, Node* root) {
    const std::string* text = labelText(node);
    return text && !text->empty() && node->getOpacity() > 0 && isShown(node, root);
}

// The pictures a view draws, together.
static Rect picturesBox(Node* view, Node* root) {
    Rect box;
    walk(view, [&](Node* node) {
        if (pictureAlpha(node) > 0 && isShown(node, root)) box = unite(box, clippedBox(node, LayoutInspector::screenBox(node)));
    });
    return box;
}

void LayoutInspector::checkTabBar(const std::vector<Node*>& drawn, size_t first,
                                  std::vector<LayoutProblem>& problems) const {
    // A bar faded out (under a dialog, on the card draw) hides nothing.
    auto barAt = std::find_if(drawn.begin(), drawn.end(), [&](Node* n) {
        return n->getName() == kTabBarName && isShown(n, root_) && n->getOpacity() > 0;
    });
    if (barAt == drawn.end()) return;
    Node* bar = *barAt;
    const size_t barIndex = size_t(barAt - drawn.begin());
    std::vector<Rect> tabs;
    for (size_t i = barIndex; i < drawn.size() && isWithin(drawn[i], bar); ++i)
        if (dynamic_cast<engine::MenuItem*>(drawn[i]) && isShown(drawn[i], root_)) tabs.push_back(screenBox(drawn[i]));
    auto indexOf = [&](const Node* node) { return size_t(std::find(drawn.begin(), drawn.end(), node) - drawn.begin()); };
    // Drawn before the bar (under it) and partly behind one of its buttons.
    for (const Control& c : controls_) {
        if (isWithin(c.node, bar) || indexOf(c.node) > barIndex) continue;
        for (const Rect& tab : tabs)
            if (overlaps(c.box, tab)) {
                problems.push_back({"under the tab bar", c.path, pathOf(bar), {c.box, tab}});
                break;
            }
    }
    for (size_t i = first; i < barIndex; ++i) {
        if (isMustSee(drawn[i]) && isShown(drawn[i], root_)) {
            Rect box = picturesBox(drawn[i], root_);
            for (const Rect& tab : tabs)
                if (overlaps(box, tab)) {
                    problems.push_back({"under the tab bar", pathOf(drawn[i]), pathOf(bar), {box, tab}});
                    break;
                }
        }
        if (!isReadText(drawn[i], root_)) continue;
        Rect box = clippedBox(drawn[i], screenBox(drawn[i]));
        for (const Rect& tab : tabs)
            if (overlaps(box, tab)) {
                problems.push_back({"under the tab bar", pathOf(drawn[i]) + " " + quoted(*labelText(drawn[i])),
                                    pathOf(bar), {box, tab}});
                break;
            }
    }
}

void LayoutInspector::checkCoveredLabels(const std::vector<Node*>& drawn, size_t first,
                                         std::vector<LayoutProblem>& problems) const {
    // A part of a text under an opaque picture drawn after it: another row's
    // picture, a button, any picture. (Over its middle: "text hidden".)
    for (size_t i = first; i < drawn.size(); ++i) {
        Node* node = drawn[i];
        if (!isReadText(node, root_)) continue;
        Rect box = clippedBox(node, screenBox(node));
        if (isEmpty(box)) continue;
        engine::Vec2 middle(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            if (!isOpaquePicture(drawn[j], root_)) continue;
            Rect over = clippedBox(drawn[j], screenBox(drawn[j]));
            Rect both = intersection(box, over);
            if (area(both) < kCoveredShare * area(box) || !overlaps(box, over) || over.containsPoint(middle)) continue;
            problems.push_back(
                {"label covered", pathOf(node) + " " + quoted(*labelText(node)), pathOf(drawn[j]), {box, over}});
            break;
        }
    }
}

void LayoutInspector::checkShowThrough(const std::vector<Node*>& drawn, engine::Size screen,
                                       std::vector<LayoutProblem>& problems) const {
    // Texts under a dimmer still show; what must not show is a text under a
    // translucent picture that is no dimmer (a message band, a window), from
    // the last opaque backdrop on.
    const Rect screenRect(0, 0, screen.width, screen.height);
    const float screenArea = screen.width * screen.height;
    size_t first = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (isShown(drawn[i], root_) && pictureAlpha(drawn[i]) >= kOpaqueAlpha &&
            area(intersection(screenBox(drawn[i]), screenRect)) >= kBackdropShare * screenArea)
            first = i + 1;
    for (size_t i = first; i < drawn.size(); ++i) {
        Node* node = drawn[i];
        if (!isReadText(node, root_)) continue;
        Rect box = clippedBox(node, screenBox(node));
        if (isEmpty(box)) continue;
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const float alpha = pictureAlpha(drawn[j]);
            if (alpha < kFaintAlpha || alpha >= kOpaqueAlpha || !isShown(drawn[j], root_)) continue;
            Rect over = screenBox(drawn[j]);
            if (area(intersection(over, screenRect)) >= kBackdropShare * screenArea || !overlaps(box, over)) continue;
            problems.push_back(
                {"showing through", pathOf(node) + " " + quoted(*labelText(node)), pathOf(drawn[j]), {box, over}});
            break;
        }
    }
}

void LayoutInspector::checkMustSeePictures(const std::vector<Node*>& drawn, size_t first,
                                           std::vector<LayoutProblem>& problems) const {
    auto indexOf = [&](const Node* node) { return size_t(std::find(drawn.begin(), drawn.end(), node) - drawn.begin()); };
    for (size_t i = first; i < drawn.size(); ++i) {
        Node* picture = drawn[i];
        if (!isMustSee(picture) || !isShown(picture, root_)) continue;
        const Rect box = picturesBox(picture, root_);
        if (isEmpty(box)) continue;
        // A layer opened over much of the picture (the product strip over
        // the card) makes it the background of what the player does now.
        bool overlaid = false;
        for (size_t j = i + 1; j < drawn.size() && !overlaid; ++j)
            overlaid = !isWithin(drawn[j], picture) && isOpaquePicture(drawn[j], root_) &&
                       area(intersection(clippedBox(drawn[j], screenBox(drawn[j])), box)) >= kOverlaidShare * area(box);
        if (overlaid) continue;
        // Covered where `over` (drawn at `at`) lies on the picture itself:
        // no opaque picture of a layer drawn between them (a strip, a
        // window opened over the picture) takes the picture's place there.
        auto liesOnPicture = [&](const Rect& over, size_t at) {
            Rect both = intersection(over, box);
            engine::Vec2 middle(both.origin.x + both.size.width / 2, both.origin.y + both.size.height / 2);
            for (size_t j = i + 1; j < at && j < drawn.size(); ++j) {
                Node* between = drawn[j];
                if (isWithin(between, picture) || !isOpaquePicture(between, root_)) continue;
                bool button = false;
                for (const Node* n = between->getParent(); n && !button; n = n->getParent())
                    button = dynamic_cast<const engine::Menu*>(n) != nullptr;
                if (!button && clippedBox(between, screenBox(between)).containsPoint(middle)) return false;
            }
            return true;
        };
        // A control of a layer with a window of its own (the product strip
        // opened over the card) belongs to what is opened, not to the picture.
        auto inOpenedLayer = [&](const Node* control) {
            for (const Node* n = control->getParent(); n && !isWithin(picture, n); n = n->getParent()) {
                if (dynamic_cast<const engine::Menu*>(n) || dynamic_cast<const engine::MenuItem*>(n)) continue;
                for (auto& child : n->getChildren())
                    if (!dynamic_cast<const engine::Menu*>(child.get()) && isOpaquePicture(child.get(), root_) &&
                        area(screenBox(child.get())) > area(LayoutInspector::drawnBox(control)))
                        return true;
            }
            return false;
        };
        for (const Control& c : controls_) {
            const size_t at = indexOf(c.node);
            if (inOpenedLayer(c.node)) continue;
            // A button over the whole picture is the picture's own tap area.
            if (isWithin(c.node, picture) || at < i || !overlaps(c.box, box) || within(box, c.box)) continue;
            bool tab = false;  // the tab bar's buttons: "under the tab bar"
            for (const Node* n = c.node; n && !tab; n = n->getParent()) tab = n->getName() == kTabBarName;
            if (tab) continue;
            if (liesOnPicture(c.box, at)) problems.push_back({"picture covered", pathOf(picture), c.path, {box, c.box}});
        }
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            Node* display = drawn[j];
            if (!isCurrencyDisplay(display) || !isShown(display, root_) || isWithin(display, picture)) continue;
            Rect over = screenBox(display);
            if (overlaps(over, box) && liesOnPicture(over, j))
                problems.push_back({"picture covered", pathOf(picture), pathOf(display), {box, over}});
        }
    }
}

void LayoutInspector::checkOfferRows(std::vector<LayoutProblem>& problems) const {
    if (!root_) return;
    // Per parent: offer -> the row's box and its buttons.
    struct Offer {
        Rect row;
        std::vector<Node*> buttons;
    };
    // Grouping by parent keeps apart two dialogs that both have an offer 1. The outer key is a
    // pointer, so the order of dialogs in the report can differ between runs.
    std::map<Node*, std::map<int, Offer>> dialogs;
    const std::string rowPrefix = "offerRow", buttonPrefix = "offerButton";
    walk(root_, [&](Node* node) {
        const std::string& name = node->getName();
        Node* parent = node->getParent();
        if (!parent || !isShown(node, root_)) return;
        // True only when the name starts with the prefix. The number follows it: "offerButton12"
        // belongs to offer 12, and a name without digits to offer 0.
        if (name.rfind(buttonPrefix, 0) == 0) {
            dialogs[parent][std::atoi(name.c_str() + buttonPrefix.size())].buttons.push_back(node);
        } else if (name.rfind(rowPrefix, 0) == 0) {
            Offer& offer = dialogs[parent][std::atoi(name.c_str() + rowPrefix.size())];
            // Several nodes may carry the same row name; their boxes together form the row.
            offer.row = unite(offer.row, screenBox(node));
        }
    });
    for (auto& [dialog, offers] : dialogs) {
        for (auto& [number, offer] : offers) {
            for (Node* button : offer.buttons) {
                Rect box = drawnBox(button);
                std::string path = pathOf(button);
                // A button whose offer has no visible row is reported by itself, as there is
                // nothing to compare it with. A row without buttons never gets here and passes
                // unmentioned.
                if (isEmpty(offer.row)) {
                    problems.push_back({"offer row", path, "no row of offer " + std::to_string(number), {box}});
                    continue;
                }
                // For a row from 100 to 140, a button from 110 to 150 is level (middles 120 and
                // 130), one from 130 to 170 is not, as its middle of 150 lies outside the row. The
                // test runs both ways so that a small button at the edge of a tall row is caught
                // too: in a row from 0 to 200, a button from 0 to 30 does not reach the row's
                // middle at 100.
                float buttonMiddle = box.origin.y + box.size.height / 2;
                float rowMiddle = offer.row.origin.y + offer.row.size.height / 2;
                // Level: each one's middle within the other's height.
                bool level = buttonMiddle >= offer.row.origin.y && buttonMiddle <= top(offer.row) &&
                             rowMiddle >= box.origin.y && rowMiddle <= top(box);
                if (!level)
                    problems.push_back(
                        {"offer row", path, "the row of offer " + std::to_string(number), {box, offer.row}});
            }
        }
    }
}

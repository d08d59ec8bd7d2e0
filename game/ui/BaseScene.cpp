/*
 * Keeps a scene's views under names and its web views in a fixed set of slots, and takes both down
 * with the scene. The registry holds its own reference to each node beside the scene tree's, so
 * leaving the stage and losing the name are separate steps, which the methods combine differently.
 * Web views are removed on the way to the background, and a subclass's drawWebAds has to fill the
 * slots again on return.
 */
#include "ui/BaseScene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/ScreenLayout.h"
#include "ui/ViewHelper.h"

using engine::Node;
using engine::RefPtr;

RefPtr<BaseScene> BaseScene::createWithParent(BaseScene* rootScene) {
    RefPtr<BaseScene> scene(new BaseScene());
    return scene->initWithParent(rootScene) ? scene : nullptr;
}

bool BaseScene::initWithParent(BaseScene* rootScene) {
    if (!engine::Layer::init()) return false;
    rootScene_ = rootScene;
    objectRegistry_.clear();
    ViewHelper::setContentSize(this, 320, 480);
    for (auto& slot : webViewSlots_) slot = nullptr;
    return true;
}

BaseScene::~BaseScene() {
    removeAllObjects();
    for (auto& slot : webViewSlots_) {
        if (!slot) continue;
        slot->removeWebView();
        slot = nullptr;
    }
}

void BaseScene::prepareForRelease() { hideWebViews(true); }

void BaseScene::onBackFromInActive() {
    drawWebAds();
    // Comes after drawWebAds because the slots were emptied on the way out and hiding reaches only
    // filled ones. The initial -1 means no state was saved yet.
    if (savedWebViewHidden_ >= 0) hideWebViews(savedWebViewHidden_ != 0);
}

void BaseScene::onGoToInActive() {
    for (auto& slot : webViewSlots_) {
        if (!slot) continue;
        // One value serves all slots, so the last filled slot decides: with slot 0 hidden and slot
        // 3 shown, every web view comes back shown.
        savedWebViewHidden_ = slot->getHidden();
        slot->removeWebView();
        slot = nullptr;
    }
}

void BaseScene::eventFromView(const std::string&, const engine::Value&) {}

void BaseScene::onFullScreenEvent(bool fullScreen) { hideWebViews(fullScreen); }

void BaseScene::drawWebAds() {}

std::vector<BaseScene::Entry>::iterator BaseScene::findEntry(const std::string& name) {
    return std::find_if(objectRegistry_.begin(), objectRegistry_.end(),
                        [&](const Entry& e) { return e.first == name; });
}

void BaseScene::addObject(const std::string& name, Node* object) {
    auto it = findEntry(name);
    // Erasing first keeps each name unique, so findEntry can stop at the first match. A null
    // object therefore still clears the name.
    if (it != objectRegistry_.end()) objectRegistry_.erase(it);
    if (!object) {
        engine::log("addObject %s: no object", name.c_str());
        return;
    }
    // The registry's name also names the node, so a look at the tree reads it.
    if (object->getName().empty()) object->setName(name);
    objectRegistry_.emplace_back(name, object);
}

Node* BaseScene::getObject(const std::string& name) const {
    for (auto& e : objectRegistry_)
        if (e.first == name) return e.second.get();
    return nullptr;
}

void BaseScene::removeObject(const std::string& name) {
    auto it = findEntry(name);
    if (it == objectRegistry_.end()) return;
    // Holds the node past the erase, which drops the registry's reference, until it is off the
    // stage.
    RefPtr<Node> object = it->second;
    objectRegistry_.erase(it);
    object->removeFromParent();
}

void BaseScene::removeObjectWithRemainedView(const std::string& name) {
    auto it = findEntry(name);
    if (it != objectRegistry_.end()) objectRegistry_.erase(it);
}

// Despite the method's name, true shows the object and false hides it.
void BaseScene::hideObject(const std::string& name, bool visible) {
    Node* object = getObject(name);
    if (!object) {
        engine::log("hideObject: no object named %s", name.c_str());
        return;
    }
    object->setVisible(visible);
}

void BaseScene::enableObject(const std::string& name, bool enabled) {
    // An unknown name or an object that is not a menu gives null here and is passed over silently.
    if (auto* menu = getObjectAs<engine::Menu>(name)) menu->setEnabled(enabled);
}

void BaseScene::removeAllObjects() {
    // Removing a view may run code that registers or drops other names.
    auto entries = std::move(objectRegistry_);
    // A moved-from vector has no promised content, so it is emptied explicitly. Names registered
    // during the removals below land in this fresh registry and stay.
    objectRegistry_.clear();
    for (auto& e : entries) e.second->removeFromParent();
}

RefPtr<engine::Sprite> BaseScene::createSimpleImage(const std::string& path, engine::Vec2 origin, engine::Size size,
                                                    bool add) {
    RefPtr<engine::Sprite> sprite = engine::Sprite::create(path);
    if (!sprite) return nullptr;
    ViewHelper::setScale(sprite, size.width, size.height);
    ViewHelper::setOrigin(sprite, origin.x, origin.y);
    if (add) addChild(sprite);
    return sprite;
}

RefPtr<engine::Sprite> BaseScene::createScreenBackdrop(const std::string& path, bool add, bool alignTop) {
    const float top = ScreenLayout::screenTopInDesignUnits();
    const float extra = top - 568;
    // A screen wider than the grid shows the picture grown to its width
    // about the grid's middle, standing on the bottom edge.
    const float wider = std::max(1.0f, ScreenLayout::screenWidthInDesignUnits() / 320);
    // On a grid 400 wide the factor is 1.25: the picture becomes 400 x 710 with its top at 710, so
    // it still stands on 0. On one 320 x 640 it keeps its size, and alignTop puts its top at 640,
    // leaving the lowest 72 units to the edge colour.
    RefPtr<engine::Sprite> backdrop =
        wider > 1 ? createSimpleImage(path, {ScreenLayout::screenLeftInDesignUnits(), 568 * wider},
                                      {320 * wider, 568 * wider}, add)
                  : createSimpleImage(path, {0, alignTop && extra > 0 ? top : 568}, {320, 568}, add);
    // Beyond the picture's edge, the mean colour of its edge row up to the
    // screen's edge, so the picture keeps its place beside the views.
    if (backdrop && extra > 0) ViewHelper::extendPictureEdge(backdrop.get(), alignTop, extra);
    return backdrop;
}

void BaseScene::hideWebViews(bool hidden) {
    for (auto& slot : webViewSlots_)
        if (slot) slot->hiddenWebView(hidden ? 1 : 0);
}

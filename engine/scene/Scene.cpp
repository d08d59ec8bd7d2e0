/*
 * Creates scenes and layers as nodes that start out the size of the window.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {
namespace {
void spanWindow(Node& node) {
    node.ignoreAnchorPointForPosition(true);
    // With placement ignoring the anchor, the centre only serves as the pivot for scale and
    // rotation.
    node.setAnchorPoint({0.5f, 0.5f});
    // Read once, so a later window size change does not resize existing nodes.
    node.setContentSize(Director::instance().winSize());
}
}  // namespace

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> s(new Scene());
    return s->init() ? s : nullptr;
}

bool Scene::init() {
    spanWindow(*this);
    return true;
}

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> l(new Layer());
    return l->init() ? l : nullptr;
}

bool Layer::init() {
    spanWindow(*this);
    return true;
}

}  // namespace engine

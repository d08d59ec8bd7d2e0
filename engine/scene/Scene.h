#pragma once
// The root of a tree the director runs. Scenes and layers place their
// lower-left corner at their position and span the window by default.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;

protected:
    Scene() = default;
};

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine

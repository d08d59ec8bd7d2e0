#pragma once
// Stands in for the root scene: writes down every event a scene or view
// reports to it, as one line (see eventLine).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "support/RecordingListener.h"
#include "ui/BaseScene.h"

namespace testsupport {

class RecordingRoot : public BaseScene {
public:
    static engine::RefPtr<RecordingRoot> create() {
        engine::RefPtr<RecordingRoot> root(new RecordingRoot());
        return root->initWithParent(root.get()) ? root : nullptr;
    }
    void eventFromView(const std::string& name, const engine::Value& object) override {
        events.push_back(eventLine(name, object));
    }
    bool saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    int count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
    std::vector<std::string> events;

protected:
    RecordingRoot() = default;
};

}  // namespace testsupport

#pragma once
// Stands in for a view's listener: writes down every event it is told as
// one line, "name", "name value" for a whole number or "name v1 v2 ..."
// for an array of them.
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "ui/PelkaCallBack.h"

namespace testsupport {

inline std::string eventLine(const std::string& name, const engine::Value& object) {
    std::string line = name;
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on " " + std::to_string(...).
    if (object.isArray())
        for (const engine::Value& v : *object.asArray()) line.append(" ").append(std::to_string(v.asInt()));
    else if (object.isInt())
        line.append(" ").append(std::to_string(object.asInt()));
    return line;
}

class RecordingListener : public PelkaCallBack {
public:
    void eventFromView(const std::string& name, const engine::Value& object) override {
        events.push_back(eventLine(name, object));
    }
    std::vector<std::string> events;
};

}  // namespace testsupport

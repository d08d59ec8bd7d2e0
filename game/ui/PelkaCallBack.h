#pragma once
// How a view reports to its owner: an event name and one generic object
// (an integer, a text, an array, a dictionary, a node, or nothing). The
// owner compares the name with the events it handles and ignores the rest.
// A view keeps a plain pointer to its owner and never owns it.
#include <string>

#include "engine/base/Value.h"

class PelkaCallBack {
public:
    virtual ~PelkaCallBack() = default;
    virtual void eventFromView(const std::string& name, const engine::Value& object) = 0;
};

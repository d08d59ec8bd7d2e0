#pragma once
// What a running script does to the program: the frame loop implements it,
// tests can record it.
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "hosts/desktop/HostAnswers.h"

class ScriptActions {
public:
    virtual ~ScriptActions() = default;

    // Window pixels, origin top left.
    virtual void touchBegan(engine::Vec2 pixel) = 0;
    virtual void touchMoved(engine::Vec2 pixel) = 0;
    virtual void touchEnded(engine::Vec2 pixel) = 0;
    virtual void advanceClock(std::int64_t seconds) = 0;
    // False when the picture could not be written.
    virtual bool screenshot(const std::string& path) = 0;
    virtual void hostEvent(const std::string& name, const std::string& text) = 0;
    virtual void hostAnswer(const HostAnswers::Setting& setting) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

/*
 * Builds steps by kind: each factory sets the kind and the field that goes with it, if any, and
 * leaves the rest at the defaults (zero frames, empty control and call).
 */
#include "app/ScreenStep.h"

ScreenStep ScreenStep::tap(std::string control) {
    ScreenStep step;
    step.kind = Kind::Tap;
    step.control = std::move(control);
    return step;
}

ScreenStep ScreenStep::wait(int frames) {
    ScreenStep step;
    step.kind = Kind::Frames;
    step.frames = frames;
    return step;
}

ScreenStep ScreenStep::run(std::function<void(RootScene&)> call) {
    ScreenStep step;
    step.kind = Kind::Call;
    step.call = std::move(call);
    return step;
}

ScreenStep ScreenStep::listToEnd() {
    ScreenStep step;
    step.kind = Kind::ListToEnd;
    return step;
}

// Every test process draws and plays on SDL's dummy drivers unless the one
// who runs it chose others: set before main, so before any SDL_Init.
#include <stdlib.h>

namespace {
const bool kDummyDriversChosen = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace

#include "bridge/DrawingBackend.h"
#include "engine/base/Log.h"

// The director's null renderer and the engine's header-only decoders stay.
void DrawingBackend::install(int widthPixels, int heightPixels) {
    engine::log("this build has no drawing backend; the surface of %dx%d stays undrawn", widthPixels, heightPixels);
}
void DrawingBackend::recreate() {}
void DrawingBackend::resize(int, int) {}

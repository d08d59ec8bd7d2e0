#include "bridge/DrawingBackend.h"

// The director's null renderer and the engine's header-only decoders stay.
void DrawingBackend::install(int, int) {}
void DrawingBackend::recreate() {}

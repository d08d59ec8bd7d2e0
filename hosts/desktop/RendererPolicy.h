#pragma once
// Which renderer the desktop program tries first when --renderer is not
// given. A window draws with GL ES wherever the build has it. A headless run
// takes GL ES only on a machine with a GPU: without one, EGL's only driver is
// a software rasterizer, which costs about 50 ms to load and set up at every
// start and draws slower than the engine's own software renderer, whose
// pixels are the reference of the screenshots anyway.
#include "hosts/desktop/CommandLine.h"

struct RendererFacts {
    bool headless = false;
    bool glBuilt = false;      // the program was built with the GL ES renderer
    bool machineHasGpu = false;  // a GPU render node is there
};

// True: open a GL ES context first (Auto falls back to software when it fails).
bool triesGlFirst(RendererChoice choice, const RendererFacts& facts);

// Whether the machine shows a GPU render node (/dev/dri/renderD*): one
// directory listing, no driver loaded.
bool machineHasGpuRenderNode();

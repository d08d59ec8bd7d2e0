/*
 * Picks the renderer to try first; an explicit choice wins over the facts, which count only for
 * Auto.
 */
#include "hosts/desktop/RendererPolicy.h"

#include <filesystem>
#include <system_error>

bool triesGlFirst(RendererChoice choice, const RendererFacts& facts) {
    switch (choice) {
    case RendererChoice::Gl:
        return true;
    case RendererChoice::Software:
        return false;
    case RendererChoice::Auto:
        return facts.glBuilt && (!facts.headless || facts.machineHasGpu);
    }
    return false;
}

bool machineHasGpuRenderNode() {
    std::error_code error;
    // A missing or unreadable /dev/dri sets `error`, which ends the loop and answers false.
    for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

/*
 * Supplies no audio engine: open() hands back an empty pointer.
 */
#include "bridge/AudioEngineOpener.h"

std::unique_ptr<engine::AudioEngine> AudioEngineOpener::open() { return nullptr; }

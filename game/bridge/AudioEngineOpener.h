#pragma once
// Opens the audio engine of the library. The build picks the implementation:
// SDL2_mixer when that backend is part of the library, otherwise none (the
// engine's silent double stays in place).
#include <memory>

#include "engine/services/AudioEngine.h"

class AudioEngineOpener {
public:
    // Null when this build has no audio backend.
    static std::unique_ptr<engine::AudioEngine> open();
};

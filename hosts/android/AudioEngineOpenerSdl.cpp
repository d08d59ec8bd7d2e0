#include <SDL_hints.h>

#include "backends/sdl_audio/SdlAudioEngine.h"
#include "bridge/AudioEngineOpener.h"

std::unique_ptr<engine::AudioEngine> AudioEngineOpener::open() {
    // SDL would take over SIGINT and SIGTERM, which belong to the Java VM
    // (its orderly shutdown) in this process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return std::make_unique<engine::SdlAudioEngine>();
}

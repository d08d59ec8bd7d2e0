// The entry points of the audio module: the program opens it on a thread of
// its own once the first frame is out, so SDL_mixer and its decoders load
// while the game runs, not before it shows.
#include <SDL.h>

#include "backends/sdl_audio/SdlAudioEngine.h"

extern "C" __attribute__((visibility("default"))) engine::AudioEngine* velune_make_audio_engine() {
    return new engine::SdlAudioEngine();
}

// Last on a thread that is not SDL's own and that used the engine: frees
// SDL's per-thread state (its error text), which SDL frees only for its threads.
extern "C" __attribute__((visibility("default"))) void velune_audio_thread_end() { SDL_TLSCleanup(); }

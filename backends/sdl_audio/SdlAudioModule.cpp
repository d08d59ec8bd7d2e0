// The entry point of the audio module: the program opens it on a thread of
// its own at start, so SDL_mixer and its decoders load beside the first frame.
#include "backends/sdl_audio/SdlAudioEngine.h"

extern "C" __attribute__((visibility("default"))) engine::AudioEngine* velune_make_audio_engine() {
    return new engine::SdlAudioEngine();
}

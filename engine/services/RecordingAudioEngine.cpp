/*
 * Records audio calls in two ways: lists and counters that only grow, and the current state in
 * loaded and music.
 */
#include "engine/services/RecordingAudioEngine.h"

namespace engine {

void RecordingAudioEngine::preloadEffect(std::string_view path) {
    preloads.emplace_back(path);
    loaded.emplace(path);
}

void RecordingAudioEngine::unloadEffect(std::string_view path) {
    // Recorded even when the effect was not loaded.
    unloads.emplace_back(path);
    loaded.erase(std::string(path));
}

unsigned RecordingAudioEngine::playEffect(std::string_view path, bool loop) {
    // Ids start at 1, since 0 means that nothing was played.
    unsigned id = nextId_++;
    effects.push_back({std::string(path), loop, id});
    return id;
}

void RecordingAudioEngine::playBackgroundMusic(std::string_view path, bool) {
    musicStarts.emplace_back(path);
    music = std::string(path);
}

void RecordingAudioEngine::stopBackgroundMusic() {
    ++musicStops;
    music.clear();
}

}  // namespace engine

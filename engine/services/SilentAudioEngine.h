#pragma once
// Audio that plays nothing and keeps nothing: the engine in place while a
// build or a run has no audio backend.
#include "engine/services/AudioEngine.h"

namespace engine {

class SilentAudioEngine : public AudioEngine {
public:
    void preloadEffect(std::string_view) override {}
    void unloadEffect(std::string_view) override {}
    unsigned playEffect(std::string_view, bool) override { return 0; }
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}

    void playBackgroundMusic(std::string_view, bool) override {}
    void stopBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() override { return false; }
    void setBackgroundMusicVolume(float) override {}
    void setEffectsVolume(float) override {}

    void end() override {}
};

}  // namespace engine

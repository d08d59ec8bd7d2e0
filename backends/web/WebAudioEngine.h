#pragma once
// Sound through the browser's Web Audio, for the browser build. The page's
// script decodes each file (the asset's bytes, MP3 decoded by the browser)
// once, in the background, and keeps it; an effect asked for before its
// file is decoded plays when it is, unless it was stopped meanwhile.
// Browsers let a page sound only after the player's first touch: until
// then effects are skipped and the music asked for waits, then starts.
#include <string>

#include "engine/services/AudioEngine.h"

namespace engine {

class WebAudioEngine : public AudioEngine {
public:
    WebAudioEngine();
    ~WebAudioEngine() override;

    void preloadEffect(std::string_view path) override;
    void unloadEffect(std::string_view path) override;
    unsigned playEffect(std::string_view path, bool loop) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;

    void playBackgroundMusic(std::string_view path, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
    void setBackgroundMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    void end() override;
    // The page goes out of sight and back: the sound pauses and goes on.
    void suspend();
    void resume();

private:
    // The file in the page's file system; empty (with one log line) when the asset is missing.
    std::string fileOf(std::string_view path);
    std::string musicPath_;
    bool musicPlaying_ = false;
};

}  // namespace engine

#pragma once
// Sound effects and one background music track. A machine without an audio
// device plays silence; nothing here fails.
#include <string>
#include <string_view>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadEffect(std::string_view path) = 0;
    virtual void unloadEffect(std::string_view path) = 0;
    // Returns an id for pause/stop; 0 when nothing could be played.
    virtual unsigned playEffect(std::string_view path, bool loop) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;

    virtual void playBackgroundMusic(std::string_view path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1
    virtual void setEffectsVolume(float volume) = 0;          // 0..1

    // Releases the device and everything loaded; the next call starts it again.
    virtual void end() = 0;
};

}  // namespace engine

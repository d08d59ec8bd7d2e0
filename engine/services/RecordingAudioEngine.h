/*
 * Stands in for a real audio engine and exposes what it was asked to do as public fields for a
 * test to read. Lists and counters keep the history, while loaded, music and the volumes show the
 * present state, so a test can check both the calls and their outcome.
 */
#pragma once
// Audio double: plays nothing and keeps a record of every call for tests.
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"

namespace engine {

class RecordingAudioEngine : public AudioEngine {
public:
    struct Played {
        std::string path;
        bool loop;
        unsigned id;
    };

    void preloadEffect(std::string_view path) override;
    void unloadEffect(std::string_view path) override;
    unsigned playEffect(std::string_view path, bool loop) override;
    void pauseEffect(unsigned id) override { paused.push_back(id); }
    void resumeEffect(unsigned id) override { resumed.push_back(id); }
    void stopEffect(unsigned id) override { stopped.push_back(id); }
    void stopAllEffects() override { ++stopAllCount; }

    void playBackgroundMusic(std::string_view path, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return !music.empty(); }
    void setBackgroundMusicVolume(float v) override { musicVolume = v; }
    void setEffectsVolume(float v) override { effectsVolume = v; }
    // Clears only the present state; the history and the volumes stay.
    void end() override { ++endCount; music.clear(); loaded.clear(); }

    // A path preloaded twice is here once but in preloads twice.
    std::set<std::string> loaded;
    std::vector<std::string> preloads;
    std::vector<std::string> unloads;
    // Entries stay after a stop; match their ids with stopped.
    std::vector<Played> effects;
    std::vector<unsigned> paused, resumed, stopped;
    std::vector<std::string> musicStarts;
    std::string music;  // the track playing now, empty when stopped
    int musicStops = 0;
    int stopAllCount = 0;
    int endCount = 0;
    float musicVolume = 1, effectsVolume = 1;

private:
    unsigned nextId_ = 1;
};

}  // namespace engine

#pragma once
// An audio engine made on a thread of its own, so that the start does not
// wait for it (loading the sound libraries and opening the device take about
// as long as the rest of the start). Until it is there, what the game asks
// for is kept: the preloads, the music track and the volumes are handed to it
// when it is made (on that thread, so the device opens there too); an effect
// played before then is dropped (0, as a silent engine answers). When the
// maker gives nothing, every call is silence from then on. `threadEnd`, when
// given, runs last on that thread (a library's per-thread state is freed there).
//
// The game calls it on the game thread; every call holds one lock. The
// making thread takes the kept calls under it and hands them over without it
// (loading the music takes a while), round after round until none are left;
// only then do the game's calls reach the engine directly.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/AudioEngine.h"

namespace engine {

class BackgroundAudioEngine : public AudioEngine {
public:
    using Maker = std::function<std::unique_ptr<AudioEngine>()>;
    enum class Start { Now, OnStart };
    // With Start::OnStart the making thread waits for start() (a host starts it
    // after its first frame, so loading the sound libraries does not slow that frame).
    explicit BackgroundAudioEngine(Maker maker, std::function<void()> threadEnd = {}, Start when = Start::Now);
    ~BackgroundAudioEngine() override;  // waits for the maker, then ends the engine
    BackgroundAudioEngine(const BackgroundAudioEngine&) = delete;
    BackgroundAudioEngine& operator=(const BackgroundAudioEngine&) = delete;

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

    // Lets the making thread begin (once; nothing with Start::Now).
    void start();
    // Waits until the maker has returned (tests, and a host that must know);
    // starts the making first when it has not begun.
    void waitUntilMade();

private:
    void make(const Maker& maker);

    std::mutex mutex_;
    bool made_ = false;
    std::unique_ptr<AudioEngine> engine_;  // null after a failed make: silence

    // Kept until the engine is made, handed over in this order.
    struct Music {
        std::string path;
        bool loop;
    };
    struct Kept {
        bool end = false;
        std::optional<float> musicVolume;
        std::optional<float> effectsVolume;
        std::vector<std::string> unloads;  // of effects handed over in an earlier round
        std::vector<std::string> preloads;
        bool stopMusic = false;
        std::optional<Music> music;
        bool empty() const;
        void handOver(AudioEngine& engine) const;
    };
    Kept kept_;
    bool handingOver_ = false;  // the engine is there and has been handed a round
    std::set<std::string> handedPreloads_;  // preloads handed over in a round, not unloaded since
    bool musicOn_ = false;  // what isBackgroundMusicPlaying answers until the engine is made

    std::condition_variable startSignal_;
    bool started_ = false;
    bool abandoned_ = false;  // gone before start(): the maker never runs
    bool stopping_ = false;   // being destroyed: nothing more is handed over
    std::thread maker_;  // last: it starts once everything above is there
};

}  // namespace engine

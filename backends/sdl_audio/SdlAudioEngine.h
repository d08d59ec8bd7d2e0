#pragma once
// Effects and one music track on SDL2_mixer (mp3, ogg, wav and what else the
// mixer decodes). Sounds are read through the asset files, so they come from
// wherever the assets are.
//
// The device opens on first use. A preloaded effect is decoded on a thread
// of its own; its first play (or end()) waits for it if it is not done. When there is none (no sound card, or
// SDL_AUDIODRIVER names a driver that cannot start) the engine logs one line
// and plays silence: every call still works, plays return 0. end() closes the
// device and frees every sound without waiting for SDL's device thread to
// wind down (that goes on in the background); the next use opens it again,
// once that close is done (and tries a device again after silence). Game
// thread only.
//
// A preloaded effect stays decoded until it is unloaded (or end()). An effect
// decoded only because it was played is kept among the last
// kPlayedEffectsKept played ones, so replaying it does not decode it again;
// beyond that the least recently played one that no channel plays (or holds
// paused) is freed. Preloading a kept one makes it the preload's.
#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/services/AssetFiles.h"
#include "engine/services/AudioEngine.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioEngine : public AudioEngine {
public:
    // files: where sounds are read; nullptr reads through Platform::files().
    explicit SdlAudioEngine(AssetFiles* files = nullptr);
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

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

    // Effects played without a preload stay decoded, this many at most (while
    // more than this play at once, the ones playing are kept too). A card's
    // voices, a handful each, and a few effects replay without decoding
    // again; a voice is some hundred kilobytes decoded, so the played ones
    // hold about a megabyte however many the session plays.
    static constexpr size_t kPlayedEffectsKept = 8;

    enum class EffectState { Gone, Playing, Paused };
    EffectState effectState(unsigned id);
    bool isSilent() const { return device_ == Device::Silent; }
    // The effects held decoded now, preloaded ones included.
    size_t decodedEffectCount() const;

private:
    enum class Device { Closed, Open, Silent };
    bool open();
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error;  // why there is no chunk
    };
    // Any thread: SDL_mixer decodes one sound from its bytes.
    static Decoded decode(const std::vector<std::uint8_t>& bytes);
    // Game thread: the decoded effect, now known (a failure logged once).
    Mix_Chunk* keep(std::string_view path, Decoded decoded, bool preloaded);
    Mix_Chunk* effect(std::string_view path);
    bool isOnAChannel(const Mix_Chunk* chunk) const;
    // Frees played-only effects, least recently played first, until there is
    // room for one more (skipping any that a channel still holds).
    void makeRoomForPlayedEffect();
    void finishPreloads();
    int channelOf(unsigned id);
    std::vector<std::uint8_t> read(std::string_view path);

    AssetFiles* files_;
    Device device_ = Device::Closed;
    struct Effect {
        Mix_Chunk* chunk = nullptr;  // nullptr: could not be decoded
        bool preloaded = false;      // false: kept because it was played
    };
    std::map<std::string, Effect, std::less<>> effects_;
    std::vector<std::string> playedEffects_;  // the decoded played-only effects, least recently played first
    std::map<std::string, std::future<Decoded>, std::less<>> preloading_;
    std::vector<unsigned> channelIds_;                        // the effect id each channel plays
    unsigned nextId_ = 1;
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::vector<std::uint8_t> musicBytes_;  // the mixer streams the track from here
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace engine

#include "backends/sdl_audio/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;  // the most effects that can play at once
// The game's sounds are all 22.05 kHz: the mixer runs at their rate, so a
// sound is not resampled when it is decoded (at 44.1 kHz that resampling was
// most of the work of decoding the start's sounds); the device or the sound
// server converts the mixed output where it needs another rate.
constexpr int kMixRate = 22050;
constexpr int kBufferFrames = 512;  // about 23 ms of sound a buffer

// Closing the device makes SDL wait for its device thread, which sleeps out
// two buffers (about 50 ms) before it ends. The close runs on a thread of its
// own so that ending the sound (and the program) does not wait; the next
// open waits, on a condition variable, until a close under way is done.
class DeviceCloser {
public:
    static DeviceCloser& instance() {
        static DeviceCloser* closer = new DeviceCloser();  // never destroyed: the closing thread may outlive main
        return *closer;
    }
    void closeInBackground() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        std::thread([this] {
            Mix_CloseAudio();
            Mix_Quit();
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = false;
            closed_.notify_all();
        }).detach();
    }
    void waitUntilClosed() {
        std::unique_lock<std::mutex> lock(mutex_);
        closed_.wait(lock, [this] { return !closing_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable closed_;
    bool closing_ = false;
};

// Whether this engine's SDL audio subsystem start is still to be undone.
bool subsystemHeld = false;

float clampVolume(float volume) { return volume >= 0 ? std::min(volume, 1.0f) : 0.0f; }  // NaN gives 0

int mixerVolume(float volume) { return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)); }

// SDL picks its sample converters (after reading the CPU's features) on the
// first conversion it builds, with no lock: two sounds decoded at once on
// first use could find them half picked, and one of them failed to decode
// ("No conversion from source format to float available", or an mp3 taken
// for an unknown format). One conversion built here, on the game thread
// before any decode thread starts, makes that choice for all of them.
void chooseSampleConvertersNow() {
    SDL_AudioCVT conversion;
    SDL_BuildAudioCVT(&conversion, AUDIO_S16SYS, 1, kMixRate, AUDIO_F32SYS, 2, 2 * kMixRate);
}

}  // namespace

SdlAudioEngine::SdlAudioEngine(AssetFiles* files) : files_(files) {}

SdlAudioEngine::~SdlAudioEngine() { end(); }

std::vector<std::uint8_t> SdlAudioEngine::read(std::string_view path) {
    return (files_ ? *files_ : Platform::files()).readBytes(path);  // logs a missing file
}

bool SdlAudioEngine::open() {
    if (device_ == Device::Open) return true;
    if (device_ == Device::Silent) return false;
    // The audio subsystem of the last run stays up until here (its device may
    // still be closing); each run starts it afresh, so it picks the driver again.
    DeviceCloser::instance().waitUntilClosed();
    if (subsystemHeld) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemHeld = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystemHeld) {
        log("audio: no audio device (%s); playing silence", SDL_GetError());
        device_ = Device::Silent;
        return false;
    }
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        log("audio: cannot open the audio device (%s); playing silence", Mix_GetError());
        device_ = Device::Silent;
        return false;
    }
    chooseSampleConvertersNow();
    if (!(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3)) log("audio: no mp3 decoder (%s)", Mix_GetError());
    // SDL_mixer marks a paused channel with SDL's tick count: a pause in the
    // first millisecond after SDL started would not hold (at most 1 ms, once).
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_AllocateChannels(kChannels);
    channelIds_.assign(kChannels, 0);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    device_ = Device::Open;
    return true;
}

SdlAudioEngine::Decoded SdlAudioEngine::decode(const std::vector<std::uint8_t>& bytes) {
    Decoded decoded;
    decoded.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!decoded.chunk) decoded.error = Mix_GetError();
    return decoded;
}

Mix_Chunk* SdlAudioEngine::keep(std::string_view path, Decoded decoded, bool preloaded) {
    if (!decoded.chunk)
        log("audio: cannot decode %.*s: %s", static_cast<int>(path.size()), path.data(), decoded.error.c_str());
    if (decoded.chunk && !preloaded) {
        makeRoomForPlayedEffect();
        playedEffects_.emplace_back(path);
    }
    effects_.emplace(std::string(path), Effect{decoded.chunk, preloaded});  // a failure too, so it is reported once
    return decoded.chunk;
}

Mix_Chunk* SdlAudioEngine::effect(std::string_view path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) {
        auto played = std::find(playedEffects_.begin(), playedEffects_.end(), path);
        if (played != playedEffects_.end()) std::rotate(played, played + 1, playedEffects_.end());  // now the latest
        return it->second.chunk;
    }
    if (auto waiting = preloading_.find(path); waiting != preloading_.end()) {
        Decoded decoded = waiting->second.get();  // done by now, or soon
        const std::string name(path);  // `path` may be the key erased here
        preloading_.erase(waiting);
        return keep(name, std::move(decoded), true);
    }
    std::vector<std::uint8_t> bytes = read(path);
    if (bytes.empty()) {
        effects_.emplace(std::string(path), Effect{});  // the read logged why
        return nullptr;
    }
    return keep(path, decode(bytes), false);
}

// Paused counts as playing: SDL_mixer still holds the chunk there.
bool SdlAudioEngine::isOnAChannel(const Mix_Chunk* chunk) const {
    for (int channel = 0; channel < static_cast<int>(channelIds_.size()); ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
    return false;
}

void SdlAudioEngine::makeRoomForPlayedEffect() {
    for (auto it = playedEffects_.begin();
         it != playedEffects_.end() && playedEffects_.size() >= kPlayedEffectsKept;) {
        auto entry = effects_.find(*it);
        if (isOnAChannel(entry->second.chunk)) {
            ++it;
            continue;
        }
        Mix_FreeChunk(entry->second.chunk);
        effects_.erase(entry);
        it = playedEffects_.erase(it);
    }
}

size_t SdlAudioEngine::decodedEffectCount() const {
    return static_cast<size_t>(
        std::count_if(effects_.begin(), effects_.end(), [](const auto& entry) { return entry.second.chunk; }));
}

void SdlAudioEngine::finishPreloads() {
    while (!preloading_.empty()) effect(std::string(preloading_.begin()->first));
}

void SdlAudioEngine::preloadEffect(std::string_view path) {
    if (!open() || preloading_.count(path)) return;
    if (auto kept = effects_.find(path); kept != effects_.end()) {
        kept->second.preloaded = true;  // decoded when it was played: the preload's from now on
        std::erase(playedEffects_, path);
        return;
    }
    // Decoded on a thread of its own, so that a start that preloads its
    // sounds does not wait for them; the first play takes it from there.
    std::vector<std::uint8_t> bytes = read(path);
    if (bytes.empty()) {
        effects_.emplace(std::string(path), Effect{nullptr, true});
        return;
    }
    preloading_.emplace(std::string(path),
                        std::async(std::launch::async, [bytes = std::move(bytes)] { return decode(bytes); }));
}

void SdlAudioEngine::unloadEffect(std::string_view path) {
    if (preloading_.count(path)) effect(path);
    auto it = effects_.find(path);
    if (it == effects_.end()) return;
    std::erase(playedEffects_, path);
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);  // stops the channels that play it
    effects_.erase(it);
}

unsigned SdlAudioEngine::playEffect(std::string_view path, bool loop) {
    if (!open()) return 0;
    Mix_Chunk* chunk = effect(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(channelIds_.size()) < kMaxChannels) {
        // Every channel busy: add more rather than drop the sound.
        int count = Mix_AllocateChannels(static_cast<int>(channelIds_.size()) * 2);
        channelIds_.resize(static_cast<size_t>(count), 0);
        Mix_Volume(-1, mixerVolume(effectsVolume_));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(channelIds_.size())) {
        log("audio: cannot play %.*s: %s", static_cast<int>(path.size()), path.data(), Mix_GetError());
        return 0;
    }
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

// The channel still playing (or paused on) the effect with this id, or -1.
int SdlAudioEngine::channelOf(unsigned id) {
    if (device_ != Device::Open || id == 0) return -1;
    auto it = std::find(channelIds_.begin(), channelIds_.end(), id);
    if (it == channelIds_.end()) return -1;
    int channel = static_cast<int>(it - channelIds_.begin());
    return Mix_Playing(channel) ? channel : -1;
}

void SdlAudioEngine::pauseEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void SdlAudioEngine::resumeEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void SdlAudioEngine::stopEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) {
        Mix_HaltChannel(channel);
        channelIds_[static_cast<size_t>(channel)] = 0;
    }
}

void SdlAudioEngine::stopAllEffects() {
    if (device_ != Device::Open) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

SdlAudioEngine::EffectState SdlAudioEngine::effectState(unsigned id) {
    int channel = channelOf(id);
    if (channel < 0) return EffectState::Gone;
    return Mix_Paused(channel) ? EffectState::Paused : EffectState::Playing;
}

void SdlAudioEngine::playBackgroundMusic(std::string_view path, bool loop) {
    if (!open()) return;
    if (path != musicPath_ || musicPath_.empty()) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_ = std::string(path);
        musicBytes_ = read(path);
        if (musicBytes_.empty()) return;
        music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
        if (!music_) {
            log("audio: cannot decode %.*s: %s", static_cast<int>(path.size()), path.data(), Mix_GetError());
            return;
        }
    }
    if (!music_) return;  // this track could not be read before
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log("audio: cannot play %.*s: %s", static_cast<int>(path.size()), path.data(), Mix_GetError());
}

void SdlAudioEngine::stopBackgroundMusic() {
    if (device_ == Device::Open) Mix_HaltMusic();  // the track stays loaded
}

bool SdlAudioEngine::isBackgroundMusicPlaying() { return device_ == Device::Open && Mix_PlayingMusic() != 0; }

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (device_ == Device::Open) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (device_ == Device::Open) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

void SdlAudioEngine::end() {
    finishPreloads();
    if (device_ == Device::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, kept] : effects_)
            if (kept.chunk) Mix_FreeChunk(kept.chunk);
        if (music_) Mix_FreeMusic(music_);
        DeviceCloser::instance().closeInBackground();
    }
    effects_.clear();
    playedEffects_.clear();
    channelIds_.clear();
    music_ = nullptr;
    musicPath_.clear();
    musicBytes_.clear();
    device_ = Device::Closed;
}

}  // namespace engine

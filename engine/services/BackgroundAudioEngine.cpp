/*
 * Stands in front of an audio engine that another thread builds, and forwards calls to it once it
 * is there. Until made_ is set, calls that matter later are folded into kept_, and the making
 * thread swaps that out under mutex_ and replays it in rounds with the lock released. Finding
 * kept_ empty and publishing engine_ happen under one lock, so no call falls between the last
 * round and direct forwarding.
 */
#include "engine/services/BackgroundAudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// started_ is set before maker_ because members initialise in declaration order, and the thread
// reads it at once.
BackgroundAudioEngine::BackgroundAudioEngine(Maker maker, std::function<void()> threadEnd, Start when)
    : started_(when == Start::Now), maker_([this, maker = std::move(maker), threadEnd = std::move(threadEnd)] {
          {
              std::unique_lock<std::mutex> lock(mutex_);
              // The predicate covers a start() that came before this wait: the notification is
              // gone, but started_ is already true.
              startSignal_.wait(lock, [this] { return started_; });
              if (abandoned_) return;  // never started: nothing is loaded
          }
          make(maker);
          if (threadEnd) threadEnd();
      }) {}

BackgroundAudioEngine::~BackgroundAudioEngine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Wakes a thread still waiting for start() and makes it return without calling the maker;
        // without this the join below would never end.
        if (!started_) abandoned_ = started_ = true;
        stopping_ = true;  // the rounds not yet handed over are dropped
    }
    startSignal_.notify_one();
    if (maker_.joinable()) maker_.join();
    // No lock is needed here: the thread has been joined, or had been by waitUntilMade().
    if (engine_) engine_->end();
}

// Must test every field of Kept: a round holding only an untested one would count as empty and
// never be handed over.
bool BackgroundAudioEngine::Kept::empty() const {
    return !end && !musicVolume && !effectsVolume && unloads.empty() && preloads.empty() && !stopMusic && !music;
}

void BackgroundAudioEngine::Kept::handOver(AudioEngine& engine) const {
    // Volumes before anything sounds; the music last.
    if (end) engine.end();
    if (musicVolume) engine.setBackgroundMusicVolume(*musicVolume);
    if (effectsVolume) engine.setEffectsVolume(*effectsVolume);
    // Unloads go before preloads, so an effect unloaded and then preloaded again within one round
    // ends up loaded.
    for (const std::string& path : unloads) engine.unloadEffect(path);
    for (const std::string& path : preloads) engine.preloadEffect(path);
    if (stopMusic) engine.stopBackgroundMusic();
    if (music) engine.playBackgroundMusic(music->path, music->loop);
}

void BackgroundAudioEngine::make(const Maker& maker) {
    std::unique_ptr<AudioEngine> made = maker ? maker() : nullptr;
    if (!made) {
        std::lock_guard<std::mutex> lock(mutex_);
        // With made_ set and engine_ null, later calls do nothing and playEffect returns 0.
        made_ = true;
        kept_ = {};
        musicOn_ = false;
        log("audio: no audio engine; playing silence");
        return;
    }
    for (;;) {
        Kept round;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) kept_ = {};
            if (kept_.empty()) {
                engine_ = std::move(made);
                made_ = true;
                return;
            }
            std::swap(round, kept_);
            handingOver_ = true;
            // Same order as handOver: a path in both lists ends up recorded as preloaded.
            for (const std::string& path : round.unloads) handedPreloads_.erase(path);
            for (const std::string& path : round.preloads) handedPreloads_.insert(path);
        }
        round.handOver(*made);  // the game's calls meanwhile are kept for the next round
    }
}

void BackgroundAudioEngine::start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = true;
    }
    startSignal_.notify_one();
}

void BackgroundAudioEngine::waitUntilMade() {
    // Without this, joining a thread made with Start::OnStart could wait forever.
    start();
    if (maker_.joinable()) maker_.join();
}

void BackgroundAudioEngine::preloadEffect(std::string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->preloadEffect(path);
    } else if (std::find(kept_.preloads.begin(), kept_.preloads.end(), path) == kept_.preloads.end()) {
        kept_.preloads.emplace_back(path);
    }
}

void BackgroundAudioEngine::unloadEffect(std::string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->unloadEffect(path);
    } else {
        // A preload still kept is simply forgotten; one handed over in an
        // earlier round (or that may have been) is undone in the next round.
        const bool wasKept = std::erase(kept_.preloads, path) > 0;
        // Preload "a", let a round take it, then unload "a": it is no longer in kept_.preloads, so
        // the unload is queued. If "a" was preloaded again meanwhile, that copy is erased and the
        // unload is still queued for the first.
        if (!wasKept || handedPreloads_.count(std::string(path)) != 0) kept_.unloads.emplace_back(path);
    }
}

unsigned BackgroundAudioEngine::playEffect(std::string_view path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    return made_ && engine_ ? engine_->playEffect(path, loop) : 0;  // not yet there: dropped
}

// Nothing is kept before the engine is made, since playEffect has only returned 0 until then.
void BackgroundAudioEngine::pauseEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_ && engine_) engine_->pauseEffect(id);
}

void BackgroundAudioEngine::resumeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_ && engine_) engine_->resumeEffect(id);
}

void BackgroundAudioEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_ && engine_) engine_->stopEffect(id);
}

void BackgroundAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_ && engine_) engine_->stopAllEffects();
}

void BackgroundAudioEngine::playBackgroundMusic(std::string_view path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->playBackgroundMusic(path, loop);
    } else {
        // A later track replaces an earlier one, so only the last request is played.
        kept_.music = Music{std::string(path), loop};
        musicOn_ = true;
    }
}

void BackgroundAudioEngine::stopBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->stopBackgroundMusic();
    } else {
        kept_.music.reset();
        // Stays set if music is asked for again: play A, stop, play B is handed over as a stop
        // followed by B.
        kept_.stopMusic = true;
        musicOn_ = false;
    }
}

bool BackgroundAudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!made_) return musicOn_;  // it starts as soon as the engine is there
    return engine_ && engine_->isBackgroundMusicPlaying();
}

void BackgroundAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->setBackgroundMusicVolume(volume);
    } else {
        kept_.musicVolume = volume;
    }
}

void BackgroundAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->setEffectsVolume(volume);
    } else {
        kept_.effectsVolume = volume;
    }
}

void BackgroundAudioEngine::end() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->end();
    } else {
        // What was kept never starts; an engine already handed some of it is ended.
        kept_ = {};
        // True only once a round has been taken; calls kept after this one are replayed after the
        // engine's end().
        kept_.end = handingOver_;
        musicOn_ = false;
    }
}

}  // namespace engine

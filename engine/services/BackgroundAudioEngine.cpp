#include "engine/services/BackgroundAudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

BackgroundAudioEngine::BackgroundAudioEngine(Maker maker, std::function<void()> threadEnd)
    : maker_([this, maker = std::move(maker), threadEnd = std::move(threadEnd)] {
          make(maker);
          if (threadEnd) threadEnd();
      }) {}

BackgroundAudioEngine::~BackgroundAudioEngine() {
    if (maker_.joinable()) maker_.join();
    if (engine_) engine_->end();
}

void BackgroundAudioEngine::make(const Maker& maker) {
    std::unique_ptr<AudioEngine> made = maker ? maker() : nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    engine_ = std::move(made);
    made_ = true;
    if (!engine_) {
        log("audio: no audio engine; playing silence");
        return;
    }
    // In the order the game asked: volumes before anything sounds.
    if (musicVolume_) engine_->setBackgroundMusicVolume(*musicVolume_);
    if (effectsVolume_) engine_->setEffectsVolume(*effectsVolume_);
    for (const std::string& path : preloads_) engine_->preloadEffect(path);
    if (music_) engine_->playBackgroundMusic(music_->path, music_->loop);
    preloads_.clear();
    music_.reset();
}

void BackgroundAudioEngine::waitUntilMade() {
    if (maker_.joinable()) maker_.join();
}

void BackgroundAudioEngine::preloadEffect(std::string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->preloadEffect(path);
    } else if (std::find(preloads_.begin(), preloads_.end(), path) == preloads_.end()) {
        preloads_.emplace_back(path);
    }
}

void BackgroundAudioEngine::unloadEffect(std::string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->unloadEffect(path);
    } else {
        std::erase(preloads_, path);
    }
}

unsigned BackgroundAudioEngine::playEffect(std::string_view path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    return engine_ ? engine_->playEffect(path, loop) : 0;  // not yet there: dropped
}

void BackgroundAudioEngine::pauseEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) engine_->pauseEffect(id);
}

void BackgroundAudioEngine::resumeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) engine_->resumeEffect(id);
}

void BackgroundAudioEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) engine_->stopEffect(id);
}

void BackgroundAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) engine_->stopAllEffects();
}

void BackgroundAudioEngine::playBackgroundMusic(std::string_view path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_) {
        if (engine_) engine_->playBackgroundMusic(path, loop);
    } else {
        music_ = Music{std::string(path), loop};
    }
}

void BackgroundAudioEngine::stopBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) engine_->stopBackgroundMusic();
    music_.reset();
}

bool BackgroundAudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!made_) return music_.has_value();  // it starts as soon as the engine is there
    return engine_ && engine_->isBackgroundMusicPlaying();
}

void BackgroundAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) engine_->setBackgroundMusicVolume(volume);
    else musicVolume_ = volume;
}

void BackgroundAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) engine_->setEffectsVolume(volume);
    else effectsVolume_ = volume;
}

void BackgroundAudioEngine::end() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) engine_->end();
    preloads_.clear();
    music_.reset();
}

}  // namespace engine

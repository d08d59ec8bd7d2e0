#pragma once
// Everything audible: short effects, the looping background music (two
// tracks) and the voices of the current card, all under the player's one
// sound switch ("SAVED_KEY_SOUND_STATE"). Plays through the platform's
// audio engine; with sound off every play request is ignored and gives 0.
#include <array>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

class PelkaSoundManager {
public:
    static constexpr int kGlobalSoundCount = 12;
    static const std::array<const char*, kGlobalSoundCount>& globalSounds();
    static constexpr const char* kBgmTrack1 = "Sounds/se_bgm.mp3";
    static constexpr const char* kBgmTrack2 = "Sounds/se_randomcard.mp3";
    static constexpr float kBgmVolume = 0.4f;

    static PelkaSoundManager* sharedManager();
    // Forgets the singleton (tests); the next use reads the switch again.
    static void reset();

    // Each plays "Sounds/se_button.mp3" once.
    static void playCommandButtonSound();
    static void playCancelButtonSound();
    static void playCommonCategoryChangeSound();
    static void playGlobalSoundDirectly(std::string_view path);

    unsigned playSound(std::string_view path);
    unsigned playSoundAsLoop(std::string_view path);
    void stopLoopSound(unsigned soundId);
    void pauseSound(unsigned soundId);
    // Ends an effect for good, freeing its channel (a paused one keeps it).
    void stopSound(unsigned soundId);
    // Stops every effect that is playing.
    void pauseAllSound();
    // The twelve global effects, when sound is on.
    void preloadGlobalSounds();
    // Once per path until unloadSound.
    void preloadSound(std::string_view path);
    void unloadSound(std::string_view path);
    // The track of bgmNumber, looping, at volume 0.4, when sound is on.
    void playBackGroundMusic();

    static void stopBackGroundMusic();
    // Switches to track 1 or 2; restarts the music only for a new number.
    static void changeBgm(int number);
    // Unloads everything, shuts the audio engine down and stores 0.
    static void disableSound();
    // Switches sound on, preloads the global effects and stores 1; the caller
    // starts the music.
    static void enableSound();
    // Preloads (load true) or unloads every voice of the card.
    static void loadCharaVoices(int id, int rareLv, bool load);
    // Index 0: a random voice of the card; n > 0: its n-th voice. The sound
    // id, or 0 for a card without voices (or one not in the master).
    static unsigned playCharaVoice(int id, int rareLv, int index);
    // "Sounds/voice/%s/%s%d.mp3" with the character type text twice.
    static std::string createVoicePath(std::string_view charaType, int voiceNumber);

    int getBgmNumber() const { return bgmNumber_; }
    bool isSoundEnabled() const { return soundEnabled_; }

private:
    PelkaSoundManager();
    const char* currentTrack() const;

    int bgmNumber_ = 1;
    engine::Value loadedSounds_ = engine::Value::dictionary();
    bool soundEnabled_ = true;
};

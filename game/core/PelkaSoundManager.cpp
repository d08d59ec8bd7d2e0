/*
 * Turns requests for effects, music and card voices into calls on the platform's audio engine,
 * with one stored switch deciding whether play requests get through. The static operations go
 * through the singleton, which holds the switch, the chosen music track and the set of paths
 * preloaded one by one. A voice request looks up the card's row in the master data, splits its
 * list of voice numbers, builds a file path from type and number, and then takes the same route as
 * any other effect. Turning sound off empties the engine and that set, so later preloads start
 * from nothing.
 */
#include "core/PelkaSoundManager.h"

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace {

// Made on first use and kept to the end of the process (reset() frees it).
PelkaSoundManager* g_instance = nullptr;

constexpr const char* kButtonSound = "Sounds/se_button.mp3";
constexpr size_t kCharaTypeColumn = 3;
constexpr size_t kVoiceColumn = 4;

engine::AudioEngine& audio() { return engine::Platform::audio(); }

// The voice numbers of a card ("1+2+5"), or nothing for a card without
// voices ("0") or one that is not in the master.
struct CardVoices {
    std::string charaType;
    engine::Value numbers;  // array of decimal texts
};

// Fills voices and returns true only when at least one voice number was found, so callers may
// index the list or divide by its size without a check of their own. After false, voices must not
// be used, as it may be partly filled.
bool findCardVoices(int id, int rareLv, const char* operation, CardVoices& voices) {
    engine::Value row = PelkaGlobalData::getCharaInfoFromIdAndRareLv(id, rareLv);
    if (row.isNull()) {
        engine::log("%s: card %d of class %d is not in the master", operation, id, rareLv);
        return false;
    }
    std::string numbers = row.at(kVoiceColumn).asString();
    // A card without voices is a normal case and ends silently, while a card missing from the
    // master is logged above.
    if (numbers == "0") return false;
    voices.charaType = row.at(kCharaTypeColumn).asString();
    voices.numbers = PelkaUtil::splitString(numbers, "+");
    return voices.numbers.size() > 0;
}

}  // namespace

const std::array<const char*, PelkaSoundManager::kGlobalSoundCount>& PelkaSoundManager::globalSounds() {
    static constexpr std::array<const char*, kGlobalSoundCount> kSounds = {
        "Sounds/se_button.mp3",          "Sounds/se_cancel.mp3",          "Sounds/se_cheer.mp3",
        "Sounds/se_evolution_new.mp3",   "Sounds/se_fail.mp3",            "Sounds/se_tutorial.mp3",
        "Sounds/se_paper.mp3",           "Sounds/product/se_product_1.mp3", "Sounds/product/se_product_2.mp3",
        "Sounds/product/se_product_3.mp3", "Sounds/product/se_product_4.mp3", "Sounds/product/se_product_5.mp3",
    };
    return kSounds;
}

PelkaSoundManager* PelkaSoundManager::sharedManager() {
    if (!g_instance) g_instance = new PelkaSoundManager();
    return g_instance;
}

// Pointers obtained earlier from sharedManager() dangle after this call and must be fetched again.
void PelkaSoundManager::reset() {
    delete g_instance;
    g_instance = nullptr;
}

PelkaSoundManager::PelkaSoundManager() {
    engine::Value state = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kSoundState, PelkaUtil::kValueKindInteger);
    // Without a stored state sound is on; only a stored 0 turns it off.
    soundEnabled_ = state.isNull() || state.asInt() != 0;
}

void PelkaSoundManager::playCommandButtonSound() { sharedManager()->playSound(kButtonSound); }
void PelkaSoundManager::playCancelButtonSound() { sharedManager()->playSound(kButtonSound); }
void PelkaSoundManager::playCommonCategoryChangeSound() { sharedManager()->playSound(kButtonSound); }
void PelkaSoundManager::playGlobalSoundDirectly(std::string_view path) { sharedManager()->playSound(path); }

unsigned PelkaSoundManager::playSound(std::string_view path) {
    if (!soundEnabled_) return 0;
    return audio().playEffect(path, false);
}

unsigned PelkaSoundManager::playSoundAsLoop(std::string_view path) {
    if (!soundEnabled_) return 0;
    return audio().playEffect(path, true);
}

void PelkaSoundManager::stopLoopSound(unsigned soundId) { audio().stopEffect(soundId); }

void PelkaSoundManager::pauseSound(unsigned soundId) { audio().pauseEffect(soundId); }

void PelkaSoundManager::stopSound(unsigned soundId) { audio().stopEffect(soundId); }

void PelkaSoundManager::pauseAllSound() { audio().stopAllEffects(); }

void PelkaSoundManager::preloadGlobalSounds() {
    if (!soundEnabled_) return;
    for (const char* path : globalSounds()) audio().preloadEffect(path);
}

void PelkaSoundManager::preloadSound(std::string_view path) {
    // The engine is asked to load a path only once; the entry stays until unloadSound or
    // disableSound removes it.
    if (loadedSounds_.asDict()->contains(path)) return;
    audio().preloadEffect(path);
    loadedSounds_.set(path, engine::Value(1));
}

void PelkaSoundManager::unloadSound(std::string_view path) {
    audio().unloadEffect(path);
    loadedSounds_.asDict()->erase(path);
}

// Any number but 2 selects the first track; changeBgm admits only 1 and 2.
const char* PelkaSoundManager::currentTrack() const { return bgmNumber_ == 2 ? kBgmTrack2 : kBgmTrack1; }

void PelkaSoundManager::playBackGroundMusic() {
    if (!soundEnabled_) return;
    audio().playBackgroundMusic(currentTrack(), true);
    audio().setBackgroundMusicVolume(kBgmVolume);
}

void PelkaSoundManager::stopBackGroundMusic() { audio().stopBackgroundMusic(); }

void PelkaSoundManager::changeBgm(int number) {
    if (number != 1 && number != 2) {
        engine::log("changeBgm: there is no track %d", number);
        return;
    }
    PelkaSoundManager* manager = sharedManager();
    int previous = manager->bgmNumber_;
    // The number is kept even while sound is off, so a later playBackGroundMusic starts the track
    // chosen last.
    manager->bgmNumber_ = number;
    // Since the number starts at 1, changeBgm(1) on a new manager starts no music; the first start
    // has to come from playBackGroundMusic.
    if (number != previous) manager->playBackGroundMusic();
}

void PelkaSoundManager::disableSound() {
    PelkaSoundManager* manager = sharedManager();
    // The global effects are not recorded in loadedSounds_, so both lists have to be walked to
    // unload everything.
    for (const char* path : globalSounds()) audio().unloadEffect(path);
    // Calls the engine directly, because unloadSound would erase entries from the dictionary while
    // this loop iterates over it.
    for (const auto& entry : *manager->loadedSounds_.asDict()) audio().unloadEffect(entry.first);
    // Left in place, the entries would make preloadSound skip these paths after sound is enabled
    // again.
    manager->loadedSounds_.asDict()->clear();
    audio().unloadEffect(kBgmTrack1);
    audio().unloadEffect(kBgmTrack2);
    audio().end();
    manager->soundEnabled_ = false;
    PelkaUtil::setValueToUserDefault(SettingsKeys::kSoundState, engine::Value(0), PelkaUtil::kValueKindInteger);
}

void PelkaSoundManager::enableSound() {
    PelkaSoundManager* manager = sharedManager();
    // Must come before the preload, which returns at once while the switch is off.
    manager->soundEnabled_ = true;
    manager->preloadGlobalSounds();
    PelkaUtil::setValueToUserDefault(SettingsKeys::kSoundState, engine::Value(1), PelkaUtil::kValueKindInteger);
}

std::string PelkaSoundManager::createVoicePath(std::string_view charaType, int voiceNumber) {
    std::string type(charaType);
    return "Sounds/voice/" + type + "/" + type + TextNumber::fromInt(voiceNumber) + ".mp3";
}

void PelkaSoundManager::loadCharaVoices(int id, int rareLv, bool load) {
    CardVoices voices;
    if (!findCardVoices(id, rareLv, "loadCharaVoices", voices)) return;
    PelkaSoundManager* manager = sharedManager();
    for (const engine::Value& number : *voices.numbers.asArray()) {
        std::string path = createVoicePath(voices.charaType, TextNumber::toInt(number.asString()));
        if (load)
            manager->preloadSound(path);
        else
            manager->unloadSound(path);
    }
}

// The index counts places in the card's list and is not the voice number itself. With the list
// "1+2+5", index 3 gives position 2 and so voice 5; for the type "quilo" that plays
// "Sounds/voice/quilo/quilo5.mp3". Index 4 or a negative one is logged and gives 0.
unsigned PelkaSoundManager::playCharaVoice(int id, int rareLv, int index) {
    CardVoices voices;
    if (!findCardVoices(id, rareLv, "playCharaVoice", voices)) return 0;
    size_t count = voices.numbers.size();
    size_t position = 0;
    if (index == 0) {
        // The count is at least 1 here, so the remainder is defined and lies within 0..count-1.
        position = static_cast<size_t>(static_cast<unsigned long>(engine::Clock::instance().lrand48()) % count);
    } else if (index > 0 && static_cast<size_t>(index) <= count) {
        position = static_cast<size_t>(index - 1);
    } else {
        engine::log("playCharaVoice: card %d of class %d has %zu voices, not %d", id, rareLv, count, index);
        return 0;
    }
    int voiceNumber = TextNumber::toInt(voices.numbers.at(position).asString());
    return sharedManager()->playSound(createVoicePath(voices.charaType, voiceNumber));
}

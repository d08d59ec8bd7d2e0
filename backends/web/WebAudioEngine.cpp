/*
 * Plays effects and music through Web Audio, with the state held in one page object and thin C++
 * methods that pass it full file paths. Decoding is asynchronous: a play call records what is
 * wanted, and the sound starts in a later callback that first checks it is still wanted. No
 * context exists until a gesture, so preloads, the wanted music and volumes are stored and taken
 * up then, while effects asked for earlier are dropped. Effects and music share the decoded
 * buffers but have separate gains.
 */
#include "backends/web/WebAudioEngine.h"

#include <emscripten.h>

#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace {

// Module.veluneAudio: the context (made at the first touch), the decoded
// buffers by file, the playing effects by id and the music.
EM_JS(void, velune_audio_open, (), {
    if (Module.veluneAudio) return;
    const audio = {
        context: null, effectsGain: null, musicGain: null, buffers: new Map(), effects: new Map(),
        music: null, wantedMusic: null, effectsVolume: 1, musicVolume: 1, nextId: 1,
    };
    Module.veluneAudio = audio;
    audio.decode = (file) => {
        let buffer = audio.buffers.get(file);
        if (buffer) return buffer;
        buffer = new Promise((resolve) => {
            const start = () => {
                let bytes;
                try {
                    // Read only once a context exists. The bytes are then sliced into a buffer of
                    // their own, because decodeAudioData detaches the one it is given.
                    bytes = FS.readFile(file);
                } catch (e) {
                    // Failure resolves to null instead of rejecting, so callers test the buffer.
                    // The map keeps the promise rather than the sound: requests made during a
                    // decode share it, and a failed file stays null until it is unloaded.
                    resolve(null);
                    return;
                }
                const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
                audio.context.decodeAudioData(copy, resolve, () => {
                    console.log("sound not decodable: " + file);
                    resolve(null);
                });
            };
            if (audio.context) start(); else audio.pendingDecodes.push(start);
        });
        audio.buffers.set(file, buffer);
        return buffer;
    };
    audio.pendingDecodes = [];
    audio.startMusic = () => {
        const wanted = audio.wantedMusic;
        if (!wanted || !audio.context) return;
        audio.decode(wanted.file).then((buffer) => {
            if (!buffer || audio.wantedMusic !== wanted) return;
            const source = audio.context.createBufferSource();
            source.buffer = buffer;
            source.loop = wanted.loop;
            source.connect(audio.musicGain);
            source.onended = () => { if (audio.music === source) audio.music = null; };
            if (audio.music) audio.music.stop();
            audio.music = source;
            source.start();
        });
    };
    // Browsers start sound only from a player's gesture.
    const unlock = () => {
        if (!audio.context) {
            const Context = window.AudioContext || window.webkitAudioContext;
            // Without Web Audio the context stays null, and the calls go on working silently.
            if (!Context) return;
            audio.context = new Context();
            audio.effectsGain = audio.context.createGain();
            audio.musicGain = audio.context.createGain();
            // Volumes set before the first gesture had no gain node to go to; they take effect
            // here.
            audio.effectsGain.gain.value = audio.effectsVolume;
            audio.musicGain.gain.value = audio.musicVolume;
            audio.effectsGain.connect(audio.context.destination);
            audio.musicGain.connect(audio.context.destination);
            // The list is swapped for an empty one before its entries run, so each waiting decode
            // starts once.
            const waiting = audio.pendingDecodes;
            audio.pendingDecodes = [];
            for (const start of waiting) start();
            // Picks up music asked for before the gesture. startMusic compares the wanted object
            // itself after decoding, so if a newer request came meanwhile, even for the same file,
            // the older one doesn't start.
            audio.startMusic();
        }
        if (audio.context.state === "suspended" && !audio.hidden) audio.context.resume();
    };
    for (const name of ["pointerdown", "touchstart", "keydown"])
        window.addEventListener(name, unlock, {capture: true});
});

// The promise is dropped, as the entry in buffers is what a later play call finds. Before the
// first gesture this only queues the work.
EM_JS(void, velune_audio_preload, (const char* file), { Module.veluneAudio.decode(UTF8ToString(file)); });

// Sounds already playing hold their own reference to the buffer and go on; the next use decodes
// the file again.
EM_JS(void, velune_audio_unload, (const char* file), { Module.veluneAudio.buffers.delete(UTF8ToString(file)); });

// An id is returned even when nothing will sound. Such an id is not in effects, so stopping,
// pausing or resuming it does nothing.
EM_JS(unsigned, velune_audio_play_effect, (const char* fileText, int loop), {
    const audio = Module.veluneAudio;
    const id = audio.nextId++;
    if (!audio.context || audio.context.state !== "running") return id;  // no sound before the first touch
    const file = UTF8ToString(fileText);
    const effect = {source: null, stopped: false, paused: false};
    audio.effects.set(id, effect);
    audio.decode(file).then((buffer) => {
        if (!buffer || effect.stopped) {
            // Reached when the file didn't decode or the effect was stopped while decoding.
            audio.effects.delete(id);
            return;
        }
        const source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = !!loop;
        source.connect(audio.effectsGain);
        source.onended = () => { if (!effect.paused) audio.effects.delete(id); };
        effect.source = source;
        source.start();
    });
    return id;
});

// what: 0 stop, 1 pause, 2 resume (a paused effect starts again from its beginning).
EM_JS(void, velune_audio_effect, (unsigned id, int what), {
    const audio = Module.veluneAudio;
    const effect = audio.effects.get(id);
    if (!effect) return;
    if (what === 0) {
        // The flag matters when there is no source yet: the pending decode callback sees it and
        // doesn't start the sound.
        effect.stopped = true;
        audio.effects.delete(id);
        if (effect.source) effect.source.stop();
    } else if (what === 1 && effect.source && !effect.paused) {
        // The stopped source's onended must find this flag set, or it would delete the id and
        // leave nothing to resume.
        effect.paused = true;
        effect.source.stop();
    } else if (what === 2 && effect.paused && effect.source) {
        effect.paused = false;
        // A Web Audio source can be started only once, so resuming builds a new one from the old
        // one's buffer and loop setting.
        const source = audio.context.createBufferSource();
        source.buffer = effect.source.buffer;
        source.loop = effect.source.loop;
        source.connect(audio.effectsGain);
        source.onended = () => { if (!effect.paused) audio.effects.delete(id); };
        effect.source = source;
        source.start();
    }
});

EM_JS(void, velune_audio_stop_effects, (), {
    const audio = Module.veluneAudio;
    for (const effect of audio.effects.values()) {
        // Also reaches effects still decoding, whose callbacks keep their own reference after the
        // map is cleared.
        effect.stopped = true;
        if (effect.source) effect.source.stop();
    }
    audio.effects.clear();
});

EM_JS(void, velune_audio_music, (const char* fileText, int loop), {
    const audio = Module.veluneAudio;
    if (!fileText) {
        // Cleared first so that music still decoding fails its check and doesn't start after the
        // stop.
        audio.wantedMusic = null;
        if (audio.music) audio.music.stop();
        audio.music = null;
        return;
    }
    audio.wantedMusic = {file: UTF8ToString(fileText), loop: !!loop};
    audio.startMusic();
});

// which: 0 effects, 1 music.
EM_JS(void, velune_audio_volume, (int which, float volume), {
    const audio = Module.veluneAudio;
    if (which === 0) audio.effectsVolume = volume; else audio.musicVolume = volume;
    const gain = which === 0 ? audio.effectsGain : audio.musicGain;
    if (gain) gain.gain.value = volume;
});

// 1: out of sight (the context suspends), 0: back.
EM_JS(void, velune_audio_hidden, (int hidden), {
    const audio = Module.veluneAudio;
    audio.hidden = !!hidden;
    if (!audio.context) return;
    if (hidden) audio.context.suspend(); else audio.context.resume();
});

}  // namespace

namespace engine {

WebAudioEngine::WebAudioEngine() { velune_audio_open(); }

// The page object and its listeners outlive the engine; a later engine finds them in
// velune_audio_open and reuses the decoded buffers.
WebAudioEngine::~WebAudioEngine() { end(); }

// Gives an empty text for an empty path or a missing file, which callers take as nothing to play;
// only the missing file is logged.
std::string WebAudioEngine::fileOf(std::string_view path) {
    if (path.empty()) return {};
    AssetFiles& files = Platform::files();
    if (!files.exists(path)) {
        log("sound missing: %.*s", int(path.size()), path.data());
        return {};
    }
    return files.fullPath(path);
}

void WebAudioEngine::preloadEffect(std::string_view path) {
    const std::string file = fileOf(path);
    if (!file.empty()) velune_audio_preload(file.c_str());
}

// Buffers are keyed by full path, so this must build the same text as fileOf(). It skips the
// existence check, and an unknown file is simply not found in the map.
void WebAudioEngine::unloadEffect(std::string_view path) {
    const std::string file = Platform::files().fullPath(path);
    velune_audio_unload(file.c_str());
}

// 0 means no such sound; the page's ids start at 1.
unsigned WebAudioEngine::playEffect(std::string_view path, bool loop) {
    const std::string file = fileOf(path);
    if (file.empty()) return 0;
    return velune_audio_play_effect(file.c_str(), loop ? 1 : 0);
}

void WebAudioEngine::pauseEffect(unsigned id) { velune_audio_effect(id, 1); }
void WebAudioEngine::resumeEffect(unsigned id) { velune_audio_effect(id, 2); }
void WebAudioEngine::stopEffect(unsigned id) { velune_audio_effect(id, 0); }
void WebAudioEngine::stopAllEffects() { velune_audio_stop_effects(); }

// A missing file returns before any change, so the music already playing goes on.
void WebAudioEngine::playBackgroundMusic(std::string_view path, bool loop) {
    const std::string file = fileOf(path);
    if (file.empty()) return;
    musicPath_ = file;
    musicPlaying_ = true;
    velune_audio_music(file.c_str(), loop ? 1 : 0);
}

void WebAudioEngine::stopBackgroundMusic() {
    musicPlaying_ = false;
    // A null pointer arrives in JavaScript as 0, which velune_audio_music takes as the stop
    // request.
    velune_audio_music(nullptr, 0);
}

bool WebAudioEngine::isBackgroundMusicPlaying() { return musicPlaying_; }

void WebAudioEngine::setBackgroundMusicVolume(float volume) { velune_audio_volume(1, volume); }
void WebAudioEngine::setEffectsVolume(float volume) { velune_audio_volume(0, volume); }

// Safe to repeat, as after an explicit end() the destructor calls it again: both stops accept that
// nothing is playing.
void WebAudioEngine::end() {
    velune_audio_stop_effects();
    stopBackgroundMusic();
}

// Suspends the whole context, so effects and music hold their place until resume(). The hidden
// flag is stored even without a context, which keeps a gesture from waking the sound while the
// page is out of sight.
void WebAudioEngine::suspend() { velune_audio_hidden(1); }
void WebAudioEngine::resume() { velune_audio_hidden(0); }

}  // namespace engine

#include "bridge/HostEvents.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <set>

#include "app/AppDelegate.h"
#include "bridge/NativeCallBacker.h"
#include "bridge/AssetFilesOpener.h"
#include "bridge/AudioEngineOpener.h"
#include "bridge/DrawingBackend.h"
#include "bridge/GameThreadGate.h"
#include "bridge/SettingsStoreOpener.h"
#include "core/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/services/Platform.h"

namespace {

// How long a host thread waits for the current frame before its setting is
// queued instead.
constexpr std::chrono::milliseconds kFrameWait{2000};

std::atomic<bool> surfaceSeen{false};

// One line the first time an entry point arrives on a foreign thread, so a
// stream of touches does not flood the log.
void noteForeignThread(const char* entry) {
    static std::mutex lock;
    static std::set<std::string> noted;
    std::lock_guard guard(lock);
    if (noted.insert(entry).second)
        engine::log("%s arrived on a thread other than the game thread; it runs at the next frame", entry);
}

// Runs `work` on the game thread: now when called there, otherwise at the
// start of the next frame.
void onGameThread(const char* entry, std::function<void()> work) {
    if (GameThreadGate::onGameThread()) {
        GameThreadGate::Scope scope;
        work();
        return;
    }
    noteForeignThread(entry);
    GameThreadGate::post(std::move(work));
}

// The same for notices that mean nothing before the game has a surface (and
// so a game thread): those are dropped.
void onRunningGameThread(const char* entry, std::function<void()> work) {
    if (!GameThreadGate::hasGameThread()) {
        engine::log("%s before the drawing surface; ignored", entry);
        return;
    }
    onGameThread(entry, std::move(work));
}

// Runs `work` between frames from any thread; false when the game stayed
// busy for too long.
bool betweenFrames(const std::function<void()>& work) {
    if (GameThreadGate::onGameThread()) {
        GameThreadGate::Scope scope;
        work();
        return true;
    }
    return GameThreadGate::runExclusive(work, kFrameWait);
}

bool launched() { return AppDelegate::instance().isLaunched(); }

}  // namespace

void HostEvents::setDirectories(const std::string& dataDirectory, const std::string& assetDirectory) {
    auto apply = [=] {
        if (launched()) {
            engine::log("data and asset directories are only taken before the start; ignored");
            return;
        }
        if (dataDirectory.empty())
            engine::log("no data directory given; the settings store is unchanged");
        else
            engine::Platform::setSettings(SettingsStoreOpener::open(dataDirectory));
        if (assetDirectory.empty()) {
            engine::log("no asset directory given; the assets are unchanged");
        } else {
            engine::Platform::setFiles(AssetFilesOpener::open(assetDirectory));
            // Sounds are assets: the audio engine comes with them.
            if (auto audio = AudioEngineOpener::open()) engine::Platform::setAudio(std::move(audio));
        }
    };
    if (!betweenFrames(apply)) engine::log("data and asset directories: the game stayed busy; ignored");
}

void HostEvents::surfaceCreated(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        engine::log("surface created with the size %dx%d; ignored", widthPixels, heightPixels);
        return;
    }
    GameThreadGate::claim();
    GameThreadGate::Scope scope;
    if (surfaceSeen.exchange(true)) {
        engine::log("surface created again; handled as a re-created surface");
        DrawingBackend::recreate();
        AppDelegate::instance().onSurfaceRecreated();
        return;
    }
    DrawingBackend::install(widthPixels, heightPixels);
    AppDelegate::instance().onSurfaceCreated(widthPixels, heightPixels);
}

void HostEvents::surfaceRecreated() {
    if (!surfaceSeen) {
        engine::log("surface re-created before it was created; ignored");
        return;
    }
    GameThreadGate::claim();
    GameThreadGate::Scope scope;
    DrawingBackend::recreate();
    AppDelegate::instance().onSurfaceRecreated();
}

void HostEvents::surfaceChanged(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        engine::log("surface changed to the size %dx%d; ignored", widthPixels, heightPixels);
        return;
    }
    if (!surfaceSeen) {
        engine::log("surface changed before it was created; ignored");
        return;
    }
    GameThreadGate::claim();
    GameThreadGate::Scope scope;
    DrawingBackend::resize(widthPixels, heightPixels);
    AppDelegate::instance().onSurfaceChanged(widthPixels, heightPixels);
}

void HostEvents::didFinishLaunching() {
    onRunningGameThread("launch", [] {
        if (launched()) {
            engine::log("launch: the start sequence has already run");
            return;
        }
        AppDelegate::instance().applicationDidFinishLaunching();
    });
}

void HostEvents::didEnterBackground() {
    onRunningGameThread("background", [] {
        if (!launched()) {
            engine::log("background before the start; ignored");
            return;
        }
        AppDelegate::instance().applicationDidEnterBackground();
    });
}

void HostEvents::willEnterForeground() {
    onRunningGameThread("foreground", [] {
        if (!launched()) {
            engine::log("foreground before the start; ignored");
            return;
        }
        AppDelegate::instance().applicationWillEnterForeground();
    });
}

void HostEvents::frame() {
    if (!GameThreadGate::onGameThread()) {
        static std::atomic<bool> noted{false};
        if (!noted.exchange(true))
            engine::log(GameThreadGate::hasGameThread() ? "frame from a thread other than the game thread; ignored"
                                                        : "frame before the drawing surface; ignored");
        return;
    }
    GameThreadGate::Scope scope;
    GameThreadGate::runPosted();
    // Steps at the game's own rate, whatever the display's refresh rate.
    engine::Director::instance().hostFrame(engine::FramePacer::monotonicSeconds());
}

void HostEvents::touch(TouchPhase phase, int id, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        engine::log("touch %d at a position that is not a number; ignored", id);
        return;
    }
    onRunningGameThread("touch", [=] {
        auto& touches = engine::Director::instance().touchDispatcher();
        const engine::Vec2 pixel{x, y};
        switch (phase) {
            case TouchPhase::Began: touches.touchBegan(id, pixel); break;
            case TouchPhase::Moved: touches.touchMoved(id, pixel); break;
            case TouchPhase::Ended: touches.touchEnded(id, pixel); break;
            case TouchPhase::Cancelled: touches.touchCancelled(id, pixel); break;
        }
    });
}

void HostEvents::setSettingInt(const std::string& key, int value) {
    if (key.empty()) {
        engine::log("setting without a key from the host; ignored");
        return;
    }
    // The host writes the flag of a completed post and nothing else: every
    // other key is the game's own progress.
    if (key != SettingsKeys::kIsBoostDone) {
        engine::log("setting %s from the host refused: the host writes only %s", key.c_str(), SettingsKeys::kIsBoostDone);
        return;
    }
    auto write = [=] {
        auto& store = engine::Platform::settings();
        store.setInt(key, value);
        store.flush();
    };
    if (betweenFrames(write)) return;
    engine::log("setting %s from the host: the game stayed busy; written at the next frame", key.c_str());
    GameThreadGate::post(write);
}

void HostEvents::callBack(std::int64_t address, const std::string& name, const std::string& text, int value) {
    onGameThread("onSingletonCallBack",
                 [=] { NativeCallBacker::deliver(address, name, text, value); });
}

void HostEvents::willTerminate() {
    auto end = [] {
        // The scene tree goes first, while every service its nodes may
        // reach is still there; the services close at exit on their own.
        engine::Director::reset();
        engine::Graphics::reset();
    };
    if (!betweenFrames(end)) engine::log("end of the process: the game stayed busy; nothing was taken down");
}

void HostEvents::reset() {
    surfaceSeen = false;
    GameThreadGate::reset();
}

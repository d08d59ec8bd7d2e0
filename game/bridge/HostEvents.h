#pragma once
// What a host tells the library, in the library's own terms: the drawing
// surface, the app's launch, background and foreground, frames, touches, a
// setting the host writes (after a completed post) and the host's events for
// the native callback object. The JNI entry points convert their arguments
// and call these; every other host could too.
//
// Threads. The thread that delivers the drawing surface is the game thread.
// Events, touches and the launch, background and foreground notices that
// arrive on another thread are queued and run at the start of the next
// frame; a setting is written at once, between frames; frames from another
// thread are refused. Before the first surface only the host's events are
// kept (for the first frame); touches and notices mean nothing yet. Strange
// events (a surface without a size, a second launch, background before the
// launch) are logged and dropped.
#include <cstdint>
#include <string>

class HostEvents {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    // Where the settings store lives and where the assets (sounds included)
    // are: a folder, or the app package file; installs the store, the asset
    // files and the audio engine. Only before the start sequence has run.
    static void setDirectories(const std::string& dataDirectory, const std::string& assetDirectory);
    // The first surface installs the drawing (into the graphics context the
    // host has made current on this thread) and starts the game; a later one
    // counts as re-created.
    static void surfaceCreated(int widthPixels, int heightPixels);
    // A new context is current after the old one was lost: the drawing
    // builds its shaders and textures again, then "event_come_to_foreground"
    // is posted; the game's state is untouched.
    static void surfaceRecreated();
    // The surface has a new size (rotation, split screen, a folding phone):
    // the drawing fills it and the screen is laid out again for it, as a
    // start at that size lays it out; the game's state is kept. The size it
    // already has changes nothing.
    static void surfaceChanged(int widthPixels, int heightPixels);
    static void didFinishLaunching();
    static void didEnterBackground();
    static void willEnterForeground();
    // One frame: work queued by other threads, then one director step,
    // drawn into the context current on the calling thread.
    static void frame();
    // Window pixels, origin top left.
    static void touch(TouchPhase phase, int id, float x, float y);
    // An integer setting written by the host, durable when it returns (or,
    // when the game is busy for long, at the next frame). Only the flag of a
    // completed post ("SAVED_KEY_IS_BOOST_DONE"); any other key is refused
    // with a log line.
    static void setSettingInt(const std::string& key, int value);
    // An event for the native callback object registered at `address`.
    static void callBack(std::int64_t address, const std::string& name, const std::string& text, int value);

    // The process is about to end (a desktop host's exit; an Android app
    // never sends it): the scene tree is taken down before the process's
    // own teardown, which would otherwise free it after the director's
    // scheduler.
    static void willTerminate();

    // Back to "no surface yet" (tests).
    static void reset();
};

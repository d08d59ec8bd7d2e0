#pragma once
// The application object: what runs when the host creates the drawing
// surface, when the app has launched, and when it goes to the background
// and comes back. Every host (desktop, JNI) drives the game through it.
class AppDelegate {
public:
    static AppDelegate& instance();
    // Forgets the process state (tests).
    static void reset();

    // First surface: sets the frame size in pixels and runs the start sequence.
    void onSurfaceCreated(int widthPixels, int heightPixels);
    // The graphics context was lost and the surface made again.
    void onSurfaceRecreated();
    // The surface has a new size (rotation, split screen, a folding phone):
    // the screen is laid out again for it as a start at that size lays it
    // out, the game's state kept (the open tab too; an open dialog closes).
    void onSurfaceChanged(int widthPixels, int heightPixels);
    // The start sequence (first-run defaults, singletons, sounds, root scene).
    void applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    bool isLaunched() const { return launched_; }

private:
    AppDelegate() = default;
    // The layout of the screen for the window's size, at the start and after
    // a change of size: the content scale and the design grid's values.
    void layOutForWindow();
    bool launched_ = false;
};

package com.corvantine.VeluneCard;

/**
 * The native entry points of the game library (libvelune). The thread that
 * delivers the drawing surface is the game thread; frames belong there.
 * Touches, launch, background, foreground and the activity's
 * onSingletonCallBack are best called there too (from another thread they
 * wait for the next frame); setSettingInt may come from any thread.
 */
public final class VeluneNative {
    private VeluneNative() {}

    /** Where the settings store lives and where the assets are; before the surface. */
    public static native void setDirectories(String dataDirectory, String assetDirectory);

    public static native void surfaceCreated(int widthPixels, int heightPixels);

    public static native void surfaceRecreated();

    /** The surface has a new size: the screen is laid out again for it, the game's state kept. */
    public static native void surfaceChanged(int widthPixels, int heightPixels);

    public static native void didFinishLaunching();

    public static native void didEnterBackground();

    public static native void willEnterForeground();

    /** The process is about to end (a desktop host's exit): the game's scenes are taken down first. */
    public static native void willTerminate();

    /** One frame of the game. */
    public static native void frame();

    /** Window pixels, origin top left. */
    public static native void touchBegan(int id, float x, float y);

    public static native void touchMoved(int id, float x, float y);

    public static native void touchEnded(int id, float x, float y);

    public static native void touchCancelled(int id, float x, float y);

    /** An integer setting, durable when the call returns (the post's boost flag). */
    public static native void setSettingInt(String key, int value);
}

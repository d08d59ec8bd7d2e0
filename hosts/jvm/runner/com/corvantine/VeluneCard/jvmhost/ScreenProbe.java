package com.corvantine.VeluneCard.jvmhost;

/**
 * The JVM test's view of the screen (in libvelune_jvm_probe): a touch handler
 * ahead of every other that records what the host's touches became, and
 * where the tab bar's buttons are drawn. Every call belongs on the game thread.
 */
public final class ScreenProbe {
    private ScreenProbe() {}

    static {
        System.loadLibrary("velune_jvm_probe");
    }

    /** From now on every touch goes to the recorder alone. */
    public static native void installTouchRecorder();

    public static native void removeTouchRecorder();

    /** "phase id x y\n" per touch event since the last call (window pixels). */
    public static native byte[] takeTouches();

    /** The middle of tab button 1 to 4 where it is drawn, {x, y} from the top left; null without a tab bar. */
    public static native float[] tabButtonPixel(int button);

    public static native int currentSceneNumber();
}

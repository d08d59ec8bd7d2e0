package com.corvantine.VeluneCard.jvmhost;

/**
 * The JVM test's own native library (libvelune_jvm_probe, linked against
 * libvelune): it makes the game's bridge calls on request, registers a
 * callback object of its own, and reads the game's state. Texts go in and
 * out as UTF-8 bytes so that Java's own codec, not the library's, checks the
 * library's conversions. Every call belongs on the game thread.
 */
public final class BridgeProbe {
    private BridgeProbe() {}

    static {
        System.loadLibrary("velune_jvm_probe");
    }

    /** From now on every log line is kept (and still printed). */
    public static native void captureLog();

    /** The lines kept since the last call, each followed by '\n'; forgets them. */
    public static native byte[] takeLog();

    public static native boolean launched();

    public static native long frameCount();

    public static native long settingInt(String key, long missing);

    /** Writes a save that has a card and every tutorial seen (the game opens on the field); before the launch. */
    public static native void saveACard();

    /** Registers the probe's callback object; gives its address. */
    public static native long installReceiver();

    /** Registers again the callback object that was registered before installReceiver. */
    public static native void restoreReceiver();

    /** The events the probe's callback object got since the last call, "name\ttext\tvalue\n" each. */
    public static native byte[] takeEvents();

    public static native void requestPrices(byte[] productIdsJoinedByAt);

    public static native void startPurchase(byte[] storeProductId);

    /** Starts a purchase as the dia store does: noted as pending by the game, then asked of the host. */
    public static native void startStorePurchase(byte[] storeProductId);

    /** Starts a purchase from a thread the library starts itself; true when that thread ran. */
    public static native boolean startPurchaseFromNativeThread(byte[] storeProductId);

    /** Shows a web view of the probe's own (one at a time). */
    public static native void drawWebView(byte[] url, int slot, float x, float yFromTop, float width, float height);

    public static native void hideWebView(int hidden);

    public static native void removeWebView();

    public static native int webViewSlot();

    public static native int webViewHidden();

    public static native void openUrl(byte[] url);

    public static native void post(byte[] text, byte[] picturePath, byte[] url);

    /** PelkaGlobalData's share boost poll: 1 when a boost has just started. Only in builds that have it. */
    public static native int pollShareBoost();
}

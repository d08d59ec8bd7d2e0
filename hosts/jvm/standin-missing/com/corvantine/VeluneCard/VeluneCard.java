package com.corvantine.VeluneCard;

/**
 * A broken stand-in of the app's activity, for the library's failure paths:
 * execInAppPurchase, setCallBackObj and removeWebView are missing,
 * drawWebView has the wrong signature (no result), and the other host
 * methods throw.
 */
public class VeluneCard {
    static {
        System.loadLibrary("velune");
    }

    private static VeluneCard activity;

    public static synchronized VeluneCard onCreate() {
        if (activity == null) activity = new VeluneCard();
        return activity;
    }

    public static synchronized Object getJavaActivity() {
        return activity;
    }

    public static native void onSingletonCallBack(long callBackObject, String name, String text, int value);

    public void getPurchaseItemInfoListAsync(String productIds) {
        HostRecorder.record("getPurchaseItemInfoListAsync", productIds);
        throw new IllegalStateException("billing service not connected");
    }

    public static void execOpenURL(String url) {
        HostRecorder.record("execOpenURL", url);
        throw new UnsupportedOperationException("no browser");
    }

    public void drawWebView(String url, int slot, int x, int y, int width, int height) {
        HostRecorder.record("drawWebView", url, slot, x, y, width, height);
    }

    public void hiddenWebView(int slot, int hidden) {
        HostRecorder.record("hiddenWebView", slot, hidden);
        throw new IllegalArgumentException("no web view in slot " + slot);
    }

    public void execOpenSpecialTweet(String text, String picturePath, String url, int flags) {
        HostRecorder.record("execOpenSpecialTweet", text, picturePath, url, flags);
        throw new IllegalStateException("not signed in");
    }
}

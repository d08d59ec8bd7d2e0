package com.corvantine.VeluneCard;

/**
 * Stand-in of the app's activity: every method the game library calls, with
 * the app's behaviour and every call recorded. The store answers a price
 * request with a price report and a purchase with success, as events for the
 * game thread; a post completes on the UI thread by setting the boost flag.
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

    /** Delivers a host event to the library's callback object. */
    public static native void onSingletonCallBack(long callBackObject, String name, String text, int value);

    private static boolean successWithoutText;

    /**
     * Whether the store's success names no product (an empty text), as a host
     * may send it; otherwise its text is the product id asked for. Both forms
     * are credited (docs/store-purchases.md).
     */
    public static synchronized void answerSuccessWithoutText(boolean without) {
        successWithoutText = without;
    }

    /** One outcome event per purchase. */
    public void execInAppPurchase(String storeProductId) {
        HostRecorder.record("execInAppPurchase", storeProductId);
        boolean withoutText;
        synchronized (VeluneCard.class) {
            withoutText = successWithoutText;
        }
        HostRecorder.sendLater("InAppPurchase_PurchaseSuccess", withoutText ? "" : storeProductId, 0);
    }

    public void getPurchaseItemInfoListAsync(String productIds) {
        HostRecorder.record("getPurchaseItemInfoListAsync", productIds);
        HostRecorder.sendLater("InAppPurchase_GetInfoSuccess", HostRecorder.priceReport(productIds), 0);
    }

    public void setCallBackObj(long callBackObject) {
        HostRecorder.record("setCallBackObj", callBackObject);
        HostRecorder.setCallBackAddress(callBackObject);
    }

    public static void execOpenURL(String url) {
        HostRecorder.record("execOpenURL", url);
    }

    public int drawWebView(String url, int slot, int x, int y, int width, int height) {
        HostRecorder.record("drawWebView", url, slot, x, y, width, height);
        return slot;
    }

    public void hiddenWebView(int slot, int hidden) {
        HostRecorder.record("hiddenWebView", slot, hidden);
    }

    public void removeWebView(int slot) {
        HostRecorder.record("removeWebView", slot);
    }

    public void execOpenSpecialTweet(String text, String picturePath, String url, int flags) {
        HostRecorder.record("execOpenSpecialTweet", text, picturePath, url, flags);
        HostRecorder.onUiThread(() -> VeluneNative.setSettingInt("SAVED_KEY_IS_BOOST_DONE", 1));
    }
}

package com.corvantine.VeluneCard;

import android.app.Activity;
import android.content.Intent;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.util.Log;
import android.view.MotionEvent;
import android.view.View;
import android.webkit.WebView;
import android.widget.FrameLayout;

/**
 * The app's activity: a GL surface view whose renderer drives the native
 * library (VeluneNative) on its drawing thread, which is the game thread, and
 * the methods the library calls back. Touches, pause and resume are handed to
 * the drawing thread. Store purchases are not wired to a billing service in
 * this project: every request is answered as failed, so the game never waits.
 */
public class VeluneCard extends Activity {
    private static final String TAG = "velune";

    static {
        // SDL2 is a library of its own (its Android port has its own load call).
        System.loadLibrary("SDL2");
        System.loadLibrary("velune");
    }

    private static VeluneCard activity;

    private GLSurfaceView view;
    private VeluneRenderer renderer;
    private FrameLayout layout;
    private final WebView[] webViews = new WebView[8];
    private long callBackObject;
    private boolean shareOpen;

    /** The activity the library calls (JniHostCalls looks it up by this name). */
    public static synchronized Object getJavaActivity() {
        return activity;
    }

    /** Delivers a host event to the library's callback object (game thread, or queued there). */
    public static native void onSingletonCallBack(long callBackObject, String name, String text, int value);

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        synchronized (VeluneCard.class) {
            activity = this;
        }
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        view.setPreserveEGLContextOnPause(true);
        renderer = new VeluneRenderer(getFilesDir().getAbsolutePath(), getApplicationInfo().sourceDir);
        view.setRenderer(renderer);
        view.setOnTouchListener(this::onTouch);
        layout = new FrameLayout(this);
        layout.addView(view);
        setContentView(layout);
    }

    @Override
    protected void onPause() {
        view.queueEvent(renderer::background);
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(renderer::foreground);
        if (shareOpen) {
            // Back from the share sheet: the post counts as made.
            shareOpen = false;
            VeluneNative.setSettingInt("SAVED_KEY_IS_BOOST_DONE", 1);
        }
    }

    /** The back key leaves the game as the home key does: it keeps running in the background. */
    @Override
    public void onBackPressed() {
        moveTaskToBack(true);
    }

    private boolean onTouch(View v, MotionEvent e) {
        final int action = e.getActionMasked();
        final int index = e.getActionIndex();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                queueTouch(VeluneRenderer.BEGAN, e.getPointerId(index), e.getX(index), e.getY(index));
                return true;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < e.getPointerCount(); ++i)
                    queueTouch(VeluneRenderer.MOVED, e.getPointerId(i), e.getX(i), e.getY(i));
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                queueTouch(VeluneRenderer.ENDED, e.getPointerId(index), e.getX(index), e.getY(index));
                return true;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < e.getPointerCount(); ++i)
                    queueTouch(VeluneRenderer.CANCELLED, e.getPointerId(i), e.getX(i), e.getY(i));
                return true;
            default:
                return false;
        }
    }

    private void queueTouch(int phase, int id, float x, float y) {
        view.queueEvent(() -> renderer.touch(phase, id, x, y));
    }

    private void sendToGame(String name, String text, int value) {
        final long address = callBackObject;
        view.queueEvent(() -> onSingletonCallBack(address, name, text, value));
    }

    // ---- called by the library (any thread) -------------------------------

    public void setCallBackObj(long callBackObject) {
        this.callBackObject = callBackObject;
    }

    public void execInAppPurchase(String storeProductId) {
        Log.i(TAG, "no billing service in this build; purchase of " + storeProductId + " failed");
        sendToGame("InAppPurchase_FailedPurchase", storeProductId, 0);
    }

    public void getPurchaseItemInfoListAsync(String productIds) {
        Log.i(TAG, "no billing service in this build; no prices for " + productIds);
    }

    public static void execOpenURL(String url) {
        VeluneCard a = (VeluneCard) getJavaActivity();
        if (a == null) return;
        a.runOnUiThread(() -> a.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url))));
    }

    public int drawWebView(String url, int slot, int x, int y, int width, int height) {
        if (slot < 0 || slot >= webViews.length) throw new IllegalArgumentException("no web view slot " + slot);
        runOnUiThread(() -> {
            if (webViews[slot] != null) layout.removeView(webViews[slot]);
            WebView web = new WebView(this);
            FrameLayout.LayoutParams place = new FrameLayout.LayoutParams(width, height);
            place.leftMargin = x;
            place.topMargin = y;
            layout.addView(web, place);
            web.loadUrl(url);
            webViews[slot] = web;
        });
        return slot;
    }

    public void hiddenWebView(int slot, int hidden) {
        runOnUiThread(() -> {
            WebView web = slot >= 0 && slot < webViews.length ? webViews[slot] : null;
            if (web != null) web.setVisibility(hidden != 0 ? View.INVISIBLE : View.VISIBLE);
        });
    }

    public void removeWebView(int slot) {
        runOnUiThread(() -> {
            WebView web = slot >= 0 && slot < webViews.length ? webViews[slot] : null;
            if (web == null) return;
            layout.removeView(web);
            web.destroy();
            webViews[slot] = null;
        });
    }

    public void execOpenSpecialTweet(String text, String picturePath, String url, int flags) {
        runOnUiThread(() -> {
            Intent send = new Intent(Intent.ACTION_SEND);
            send.setType("text/plain");
            send.putExtra(Intent.EXTRA_TEXT, text + " " + url);
            shareOpen = true;
            startActivity(Intent.createChooser(send, null));
        });
    }
}

package com.corvantine.VeluneCard;

import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL surface view's renderer: its thread is the game thread. The first
 * size starts the game (directories, surface, launch); a later size is a
 * change of size; a context made after the first one (the old one was lost)
 * is a re-created surface. Everything here runs on the drawing thread.
 */
final class VeluneRenderer implements GLSurfaceView.Renderer {
    static final int BEGAN = 0;
    static final int MOVED = 1;
    static final int ENDED = 2;
    static final int CANCELLED = 3;

    private final String dataDirectory;
    private final String packagePath;
    private boolean started;
    private boolean contextSeen;

    /** packagePath: the app's own package file, whose assets/ the library reads. */
    VeluneRenderer(String dataDirectory, String packagePath) {
        this.dataDirectory = dataDirectory;
        this.packagePath = packagePath;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        if (contextSeen) VeluneNative.surfaceRecreated();
        contextSeen = true;
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (!started) {
            started = true;
            VeluneNative.setDirectories(dataDirectory, packagePath);
            VeluneNative.surfaceCreated(width, height);
            VeluneNative.didFinishLaunching();
        } else {
            VeluneNative.surfaceChanged(width, height);
        }
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (started) VeluneNative.frame();
    }

    void touch(int phase, int id, float x, float y) {
        if (!started) return;
        switch (phase) {
            case BEGAN: VeluneNative.touchBegan(id, x, y); break;
            case MOVED: VeluneNative.touchMoved(id, x, y); break;
            case ENDED: VeluneNative.touchEnded(id, x, y); break;
            default: VeluneNative.touchCancelled(id, x, y); break;
        }
    }

    void background() {
        if (started) VeluneNative.didEnterBackground();
    }

    void foreground() {
        if (started) VeluneNative.willEnterForeground();
    }
}

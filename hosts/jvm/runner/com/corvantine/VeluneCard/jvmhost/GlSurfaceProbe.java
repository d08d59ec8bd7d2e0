package com.corvantine.VeluneCard.jvmhost;

/**
 * The JVM test's GL surface (libvelune_jvm_gl): an EGL pbuffer made current
 * on the calling thread, standing in for a GL surface view's context on its
 * drawing thread, and the frame read back from it.
 */
public final class GlSurfaceProbe {
    private GlSurfaceProbe() {}

    static {
        System.loadLibrary("velune_jvm_gl");
    }

    /** False (with a line on stderr) when no EGL display can be had. */
    public static native boolean open(int width, int height);

    /** The frame as RGBA rows from the top. */
    public static native byte[] readFrame();

    /** The lower-left width x height of the surface as RGBA rows from the top (a smaller surface inside it). */
    public static native byte[] readFrameOf(int width, int height);

    public static native void close();
}

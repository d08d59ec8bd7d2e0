package com.corvantine.VeluneCard.jvmhost;

/**
 * The JVM test's view of the library's HTTP client (in libvelune_jvm_probe):
 * a request through the client the library installed, read as the game reads
 * the clear code. Game thread; the answer arrives with the frames.
 */
public final class HttpProbe {
    private HttpProbe() {}

    static {
        System.loadLibrary("velune_jvm_probe");
    }

    /** A negative limit keeps the game's own. */
    public static native void fetchClearCode(String url, int connectTimeoutMs, int totalTimeoutMs);

    /** "code C" or "failed WHY" once the answer came; null before. */
    public static native String takeAnswer();
}

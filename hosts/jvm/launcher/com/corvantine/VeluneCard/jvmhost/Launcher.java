package com.corvantine.VeluneCard.jvmhost;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Arrays;

/**
 * Starts the runner with the app's classes in a class loader of their own,
 * which the system class loader cannot see, as on Android. A library that
 * looked the activity class up by name from a native thread would not find
 * it here.
 *
 * Usage: Launcher CLASS_DIRS RUNNER_ARGS... (CLASS_DIRS joined by the path
 * separator). The runner is BridgeRunner, or the class named by the system
 * property velune.runner (in the same package).
 */
public final class Launcher {
    private Launcher() {}

    public static void main(String[] args) throws Exception {
        if (args.length < 1) {
            System.err.println("usage: Launcher CLASS_DIRS RUNNER_ARGS...");
            System.exit(2);
        }
        String[] dirs = args[0].split(File.pathSeparator);
        URL[] urls = new URL[dirs.length];
        for (int i = 0; i < dirs.length; ++i) urls[i] = new File(dirs[i]).toURI().toURL();
        int code;
        try (URLClassLoader app = new URLClassLoader("velune-app", urls, ClassLoader.getPlatformClassLoader())) {
            String name = System.getProperty("velune.runner", "BridgeRunner");
            Class<?> runner = Class.forName("com.corvantine.VeluneCard.jvmhost." + name, true, app);
            Method run = runner.getMethod("run", String[].class);
            code = (Integer) run.invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
        }
        System.exit(code);
    }
}

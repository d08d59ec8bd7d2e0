package com.corvantine.VeluneCard.jvmhost;

import com.corvantine.VeluneCard.VeluneCard;
import com.corvantine.VeluneCard.VeluneNative;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * The game played from an app package with a damaged entry (a byte of a
 * stored picture changed) and a missing one (a sound the start loads, its
 * name changed in the package's directory): each is one log line, and the
 * game starts and its frames go on.
 *
 * Arguments: --package FILE (the package the build packs from assets/).
 */
public final class DamagedPackageRunner {
    static final String DAMAGED = "Images/common/bottom_buttons/func_chara.png";
    static final String MISSING = "Sounds/se_cancel.mp3";

    private DamagedPackageRunner() {}

    public static int run(String[] args) throws Exception {
        if (args.length != 2 || !args[0].equals("--package")) {
            System.err.println("usage: --package FILE");
            return 2;
        }
        Path data = Files.createTempDirectory("velune-jvm-damaged-");
        Path damaged = data.resolve("damaged.apk");
        byte[] zip = Files.readAllBytes(Path.of(args[1]));
        if (!damageEntry(zip, "assets/" + DAMAGED) || !renameInDirectory(zip, "assets/" + MISSING)) {
            System.err.println("FAIL - the package has no " + DAMAGED + " or " + MISSING);
            return 1;
        }
        Files.write(damaged, zip);
        List<String> failures = new ArrayList<>();
        Throwable[] crashed = new Throwable[1];
        Thread game = new Thread(() -> {
            try {
                VeluneCard.onCreate();
                BridgeProbe.captureLog();
                Path store = Files.createDirectories(data.resolve("store"));
                VeluneNative.setDirectories(store.toString(), damaged.toString());
                BridgeProbe.saveACard();
                VeluneNative.surfaceCreated(640, 960);
                VeluneNative.didFinishLaunching();
                for (int i = 0; i < 120; ++i) {
                    Thread.sleep(16, 700_000);
                    VeluneNative.frame();
                }
                String log = new String(BridgeProbe.takeLog(), StandardCharsets.UTF_8);
                long damagedLines = Arrays.stream(log.split("\n"))
                        .filter(l -> l.equals("asset damaged in the package: " + DAMAGED + " (the wrong checksum)")).count();
                long missingLines = Arrays.stream(log.split("\n"))
                        .filter(l -> l.equals("asset missing: " + MISSING)).count();
                if (damagedLines != 1) failures.add("the damaged picture is logged " + damagedLines + " times, not once");
                if (missingLines != 1) failures.add("the missing sound is logged " + missingLines + " times, not once");
                if (!BridgeProbe.launched()) failures.add("the game did not start");
                if (BridgeProbe.frameCount() < 100) failures.add("the frames stopped: " + BridgeProbe.frameCount());
            } catch (Throwable t) {
                crashed[0] = t;
            } finally {
                try {
                    VeluneNative.willTerminate();
                } catch (LinkageError notLoaded) {
                    // The library never loaded; the run has failed already.
                }
            }
        }, "GLThread");
        game.start();
        game.join();
        try (Stream<Path> paths = Files.walk(data)) {
            for (Path p : paths.sorted(Comparator.reverseOrder()).toList()) Files.deleteIfExists(p);
        }
        if (crashed[0] != null) {
            System.err.println("FAIL - the game thread stopped:");
            crashed[0].printStackTrace();
            return 1;
        }
        for (String f : failures) System.err.println("FAIL - " + f);
        System.err.println("JVM damaged package test: " + (failures.isEmpty() ? "ok" : failures.size() + " failed"));
        return failures.isEmpty() ? 0 : 1;
    }

    /** Changes a byte in the middle of the entry's data (found after its local header). */
    private static boolean damageEntry(byte[] zip, String name) {
        int at = indexOf(zip, name.getBytes(StandardCharsets.UTF_8), 0);
        if (at < 30 || le32(zip, at - 30) != 0x04034b50) return false;
        int header = at - 30;
        int dataStart = at + le16(zip, header + 26) + le16(zip, header + 28);
        int size = le32(zip, header + 18);
        if (size <= 0) return false;
        zip[dataStart + size / 2] ^= 0x5a;
        return true;
    }

    /** The entry's name in the central directory (its last mention) with its last letter changed. */
    private static boolean renameInDirectory(byte[] zip, String name) {
        byte[] wanted = name.getBytes(StandardCharsets.UTF_8);
        int last = -1;
        for (int at = indexOf(zip, wanted, 0); at >= 0; at = indexOf(zip, wanted, at + 1)) last = at;
        if (last < 0) return false;
        zip[last + wanted.length - 1] = (byte) 'X';
        return true;
    }

    private static int indexOf(byte[] haystack, byte[] needle, int from) {
        outer:
        for (int i = from; i <= haystack.length - needle.length; ++i) {
            for (int j = 0; j < needle.length; ++j)
                if (haystack[i + j] != needle[j]) continue outer;
            return i;
        }
        return -1;
    }

    private static int le16(byte[] b, int at) {
        return (b[at] & 0xff) | (b[at + 1] & 0xff) << 8;
    }

    private static int le32(byte[] b, int at) {
        return le16(b, at) | le16(b, at + 2) << 16;
    }
}

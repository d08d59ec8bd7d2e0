package com.corvantine.VeluneCard.jvmhost;

import com.corvantine.VeluneCard.HostRecorder;
import com.corvantine.VeluneCard.VeluneCard;
import com.corvantine.VeluneCard.VeluneNative;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;
import javax.imageio.ImageIO;

/**
 * A surface that changes size, through the library's real entry points on a
 * drawing thread with a GL surface current: 640 x 960, then 720 x 1280, then
 * 1080 x 2340. After each, the frame must match the desktop program's frame
 * of a fresh start at that size, and a tap on a tab where it is drawn opens
 * it. Also the host's input at its edges: a surface without a height, a touch
 * at no number, each phase of a touch reaching the game as that phase, and a
 * setting the host may not write.
 *
 * Arguments: --assets DIR, --desktop PROGRAM (velune-card), --out DIR (the
 * frames as PNG). Exit code 77 when no EGL display can be had.
 */
public final class SurfaceSizesRunner {
    static final int[][] SIZES = {{640, 960}, {720, 1280}, {1080, 2340}};
    static final int FRAMES = 120;
    /** As the field's frame test: hunt targets fly at random places. */
    static final double FRAME_SAME_SHARE = 0.85;
    static final int SKIPPED = 77;

    private final List<String> failures = new ArrayList<>();
    private int checks;

    private SurfaceSizesRunner() {}

    public static int run(String[] args) throws Exception {
        String assets = "";
        String desktop = "";
        String out = System.getProperty("java.io.tmpdir");
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--assets": assets = args[++i]; break;
                case "--desktop": desktop = args[++i]; break;
                case "--out": out = args[++i]; break;
                default:
                    System.err.println("unknown argument " + args[i]);
                    return 2;
            }
        }
        Path data = Files.createTempDirectory("velune-jvm-sizes-");
        Path start = Files.createTempDirectory("velune-jvm-sizes-start-");
        Path outDir = Files.createDirectories(Path.of(out));
        SurfaceSizesRunner runner = new SurfaceSizesRunner();
        int[] code = {1};
        Throwable[] crashed = new Throwable[1];
        String assetDir = assets;
        String program = desktop;
        Thread drawing = new Thread(() -> {
            try {
                code[0] = runner.drive(data, start, assetDir, program, outDir);
            } catch (Throwable t) {
                crashed[0] = t;
            } finally {
                try {
                    VeluneNative.willTerminate();
                } catch (LinkageError notLoaded) {
                    // The library never loaded; the run has failed already.
                }
                GlSurfaceProbe.close();
            }
        }, "GLThread");
        drawing.start();
        drawing.join();
        deleteTree(data);
        deleteTree(start);
        if (crashed[0] != null) {
            System.err.println("FAIL - the drawing thread stopped:");
            crashed[0].printStackTrace();
            return 1;
        }
        if (code[0] != 0) return code[0];
        System.err.printf("JVM surface sizes test: %d checks, %d failed%n", runner.checks, runner.failures.size());
        for (String f : runner.failures) System.err.println("FAIL - " + f);
        return runner.failures.isEmpty() ? 0 : 1;
    }

    private int drive(Path data, Path start, String assets, String desktop, Path out) throws Exception {
        int[] largest = SIZES[SIZES.length - 1];
        if (!GlSurfaceProbe.open(largest[0], largest[1])) {
            System.err.println("no EGL display: the JVM surface sizes test is skipped");
            return SKIPPED;
        }
        VeluneCard.onCreate();  // loads libvelune
        BridgeProbe.captureLog();
        VeluneNative.setDirectories(data.toString(), assets);
        BridgeProbe.saveACard();
        // Every reference run starts from this save, as the library did.
        try (Stream<Path> files = Files.list(data)) {
            for (Path f : files.toList())
                Files.copy(f, start.resolve(f.getFileName()), StandardCopyOption.REPLACE_EXISTING);
        }
        BridgeProbe.takeLog();
        VeluneNative.surfaceCreated(640, 0);
        VeluneNative.surfaceChanged(720, 1280);
        VeluneNative.touchBegan(1, 10, Float.NaN);
        check(logLines().equals(List.of("surface created with the size 640x0; ignored",
                        "surface changed before it was created; ignored",
                        "touch 1 at a position that is not a number; ignored")),
                "a surface without a height, a change before the surface and a touch at no number are logged and dropped");

        for (int i = 0; i < SIZES.length; ++i) {
            int w = SIZES[i][0], h = SIZES[i][1];
            if (i == 0) {
                VeluneNative.surfaceCreated(w, h);
                VeluneNative.didFinishLaunching();
            } else {
                VeluneNative.surfaceChanged(w, h);
            }
            frames(FRAMES);
            BufferedImage library = FrameCompare.toImage(GlSurfaceProbe.readFrameOf(w, h), w, h);
            File libraryPng = out.resolve("jvm-size-" + w + "x" + h + ".png").toFile();
            ImageIO.write(library, "png", libraryPng);
            BufferedImage reference = freshStart(desktop, assets, start, w, h, out);
            double same = reference == null ? 0 : FrameCompare.sameShare(library, reference, new int[] {0, 0, w, h});
            System.err.printf("%dx%d: %.2f%% of pixels within %d levels of a fresh start at that size%n", w, h,
                    same * 100, FrameCompare.NEAR_LEVELS);
            check(same >= FRAME_SAME_SHARE, "the frame at " + w + "x" + h + " is a fresh start's at that size (see "
                    + libraryPng + ")");
            check(ScreenProbe.currentSceneNumber() == 0, "the field is still open at " + w + "x" + h);
        }
        tapATabWhereItIsDrawn();
        sameSizeChangesNothing();
        eachPhaseReachesTheGameAsItself();
        onlyTheBoostFlagIsWritten();
        return 0;
    }

    /** At the last size the composing tab is tapped where it is drawn; it opens, and stays open through a change. */
    private void tapATabWhereItIsDrawn() throws Exception {
        int[] size = SIZES[SIZES.length - 1];
        float[] tab = ScreenProbe.tabButtonPixel(2);
        check(tab != null && tab[0] > size[0] / 4f && tab[0] < size[0] / 2f && tab[1] > size[1] * 0.75f
                        && tab[1] < size[1],
                "the second tab is drawn in the bottom bar of the " + size[0] + "x" + size[1] + " screen: "
                        + Arrays.toString(tab));
        if (tab == null) return;
        VeluneNative.touchBegan(3, tab[0], tab[1]);
        VeluneNative.touchEnded(3, tab[0], tab[1]);
        frames(10);
        check(ScreenProbe.currentSceneNumber() == 1, "a tap where the second tab is drawn opens it");
        VeluneNative.surfaceChanged(720, 1280);
        frames(5);
        check(ScreenProbe.currentSceneNumber() == 1, "the open tab stays open through a change of size");
        float[] again = ScreenProbe.tabButtonPixel(1);
        check(again != null && again[1] > 1280 * 0.75f && again[1] < 1280, "the tab bar follows the new size: "
                + Arrays.toString(again));
        if (again == null) return;
        VeluneNative.touchBegan(4, again[0], again[1]);
        VeluneNative.touchEnded(4, again[0], again[1]);
        frames(10);
        check(ScreenProbe.currentSceneNumber() == 0, "a tap where the first tab is drawn after the change opens the field");
    }

    private void sameSizeChangesNothing() throws Exception {
        BridgeProbe.takeLog();
        VeluneNative.surfaceChanged(720, 1280);
        VeluneNative.surfaceChanged(720, 0);
        check(logLines().equals(List.of("surface changed to the size 720x0; ignored")),
                "a change to the same size does nothing; one without a height is logged and dropped");
    }

    /** Each touch phase from the host reaches the game's touch handlers as that phase, at its window pixel. */
    private void eachPhaseReachesTheGameAsItself() throws Exception {
        ScreenProbe.installTouchRecorder();
        VeluneNative.touchBegan(7, 100, 200);
        VeluneNative.touchMoved(7, 110, 210);
        VeluneNative.touchMoved(7, 115, 215);
        VeluneNative.touchEnded(7, 120, 220);
        VeluneNative.touchBegan(8, 5, 6);
        VeluneNative.touchCancelled(8, 7, 8);
        VeluneNative.touchBegan(9, 50, Float.NaN);
        frames(1);
        List<String> touches = lines(ScreenProbe.takeTouches());
        ScreenProbe.removeTouchRecorder();
        check(touches.equals(List.of("began 7 100 200", "moved 7 110 210", "moved 7 115 215", "ended 7 120 220",
                        "began 8 5 6", "cancelled 8 7 8")),
                "began, moved, ended and cancelled arrive as themselves; a touch at no number does not: " + touches);
    }

    private void onlyTheBoostFlagIsWritten() throws Exception {
        long level = BridgeProbe.settingInt("SAVED_KEY_CURRENT_PLAYER_LV", -1);
        BridgeProbe.takeLog();
        VeluneNative.setSettingInt("SAVED_KEY_CURRENT_PLAYER_LV", -2147473588);
        check(BridgeProbe.settingInt("SAVED_KEY_CURRENT_PLAYER_LV", -1) == level
                        && logLines().equals(List.of("setting SAVED_KEY_CURRENT_PLAYER_LV from the host refused: "
                                + "the host writes only SAVED_KEY_IS_BOOST_DONE")),
                "a setting other than the boost flag is refused with a log line");
        VeluneNative.setSettingInt("SAVED_KEY_IS_BOOST_DONE", 1);
        check(BridgeProbe.settingInt("SAVED_KEY_IS_BOOST_DONE", -1) == 1, "the boost flag is written");
    }

    /** The desktop program's frame after FRAMES frames of a start at w x h from the saved start; null on failure. */
    private BufferedImage freshStart(String desktop, String assets, Path start, int w, int h, Path out)
            throws Exception {
        Path data = Files.createTempDirectory("velune-desktop-size-");
        try {
            try (Stream<Path> files = Files.list(start)) {
                for (Path f : files.toList()) Files.copy(f, data.resolve(f.getFileName()));
            }
            File png = out.resolve("desktop-size-" + w + "x" + h + ".png").toFile();
            Process p = new ProcessBuilder(desktop, "--headless", "--renderer", "gl", "--size", w + "x" + h,
                    "--data-dir", data.toString(), "--assets", assets, "--frames", Integer.toString(FRAMES),
                    "--screenshot", png.toString())
                    .redirectErrorStream(true).redirectOutput(ProcessBuilder.Redirect.DISCARD).start();
            int exit = p.waitFor();
            check(exit == 0, "the desktop program's start at " + w + "x" + h + " ended with " + exit);
            return exit == 0 ? ImageIO.read(png) : null;
        } finally {
            deleteTree(data);
        }
    }

    /** Frames as a 60 Hz display calls them. */
    private static void frames(int n) throws InterruptedException {
        for (int i = 0; i < n; ++i) {
            Thread.sleep(16, 700_000);
            VeluneNative.frame();
            for (HostRecorder.StoreEvent e : HostRecorder.takeOutbox())
                VeluneCard.onSingletonCallBack(e.address, e.name, e.text, e.value);
        }
    }

    private void check(boolean ok, String what) {
        ++checks;
        System.err.println((ok ? "ok - " : "FAIL - ") + what);
        if (!ok) failures.add(what);
    }

    private static List<String> logLines() {
        return lines(BridgeProbe.takeLog());
    }

    private static List<String> lines(byte[] bytes) {
        List<String> lines = new ArrayList<>();
        for (String l : new String(bytes, StandardCharsets.UTF_8).split("\n"))
            if (!l.isEmpty()) lines.add(l);
        return lines;
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path p : paths.sorted(Comparator.reverseOrder()).toList()) Files.deleteIfExists(p);
        }
    }
}

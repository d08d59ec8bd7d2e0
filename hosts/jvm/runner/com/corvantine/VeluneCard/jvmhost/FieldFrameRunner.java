package com.corvantine.VeluneCard.jvmhost;

import com.corvantine.VeluneCard.HostRecorder;
import com.corvantine.VeluneCard.VeluneCard;
import com.corvantine.VeluneCard.VeluneNative;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Comparator;
import java.util.stream.Stream;
import javax.imageio.ImageIO;

/**
 * The library drawing into a GL surface, as on a phone: on a drawing thread
 * with an EGL pbuffer current, the surface, the launch and frames go through
 * the library's real entry points, on a save that has a card. The frame read
 * back must show the field, as the desktop program draws it from a copy of
 * the same save after as many frames.
 *
 * Arguments: --assets DIR, --desktop PROGRAM (velune-card), --out DIR (where
 * both frames are written as PNG), and --package FILE: the library reads its
 * content out of that app package instead of DIR (the desktop still reads
 * DIR). Exit code 77 when no EGL display can be had (the test is then
 * skipped).
 */
public final class FieldFrameRunner {
    static final int WIDTH = 640;
    static final int HEIGHT = 960;
    static final int FRAMES = 120;
    /**
     * The field's hunt targets fly at random places, so the whole frame needs
     * only most pixels the same; the parts that hold still (the status bar,
     * the card's name plate, the tab bar and the banner strip: x, y, width,
     * height from the top left) nearly all.
     */
    static final double FRAME_SAME_SHARE = 0.85;
    static final double STILL_SAME_SHARE = 0.98;
    static final int[][] STILL_PARTS = {{0, 0, 300, 120}, {150, 650, 340, 90}, {0, 745, 640, 215}};
    static final int SKIPPED = 77;

    private FieldFrameRunner() {}

    public static int run(String[] args) throws Exception {
        String assets = "";
        String desktop = "";
        String out = System.getProperty("java.io.tmpdir");
        String packageFile = "";
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--assets": assets = args[++i]; break;
                case "--desktop": desktop = args[++i]; break;
                case "--out": out = args[++i]; break;
                case "--package": packageFile = args[++i]; break;
                default:
                    System.err.println("unknown argument " + args[i]);
                    return 2;
            }
        }
        Path data = Files.createTempDirectory("velune-jvm-gl-");
        Path desktopData = Files.createTempDirectory("velune-desktop-gl-");
        int[] code = {1};
        Throwable[] crashed = new Throwable[1];
        String assetDir = assets;
        String libraryAssets = packageFile.isEmpty() ? assets : packageFile;
        String program = desktop;
        Path outDir = Files.createDirectories(Path.of(out));
        Thread drawing = new Thread(() -> {
            try {
                code[0] = drive(data, desktopData, libraryAssets, assetDir, program, outDir);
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
        deleteTree(desktopData);
        if (crashed[0] != null) {
            System.err.println("FAIL - the drawing thread stopped:");
            crashed[0].printStackTrace();
            return 1;
        }
        return code[0];
    }

    private static int drive(Path data, Path desktopData, String libraryAssets, String assets, String desktop, Path out)
            throws Exception {
        if (!GlSurfaceProbe.open(WIDTH, HEIGHT)) {
            System.err.println("no EGL display: the JVM frame test is skipped");
            return SKIPPED;
        }
        VeluneCard.onCreate();  // loads libvelune
        VeluneNative.setDirectories(data.toString(), libraryAssets);
        BridgeProbe.saveACard();
        // The desktop starts from the same save, before the library's launch changes it.
        try (Stream<Path> files = Files.list(data)) {
            for (Path f : files.toList())
                Files.copy(f, desktopData.resolve(f.getFileName()), StandardCopyOption.REPLACE_EXISTING);
        }
        VeluneNative.surfaceCreated(WIDTH, HEIGHT);
        VeluneNative.didFinishLaunching();
        for (int i = 0; i < FRAMES; ++i) {
            VeluneNative.frame();
            for (HostRecorder.StoreEvent e : HostRecorder.takeOutbox())
                VeluneCard.onSingletonCallBack(e.address, e.name, e.text, e.value);
        }
        BufferedImage library = FrameCompare.toImage(GlSurfaceProbe.readFrame(), WIDTH, HEIGHT);
        File libraryPng = out.resolve("jvm-field-gl.png").toFile();
        ImageIO.write(library, "png", libraryPng);

        File desktopPng = out.resolve("desktop-field-gl.png").toFile();
        Process p = new ProcessBuilder(desktop, "--headless", "--renderer", "gl", "--data-dir", desktopData.toString(),
                "--assets", assets, "--frames", Integer.toString(FRAMES), "--screenshot", desktopPng.toString())
                .redirectErrorStream(true).redirectOutput(ProcessBuilder.Redirect.DISCARD).start();
        int exit = p.waitFor();
        if (exit != 0) {
            System.err.println("FAIL - the desktop program ended with " + exit);
            return 1;
        }
        BufferedImage reference = ImageIO.read(desktopPng);

        int failures = 0;
        long lit = FrameCompare.litPixels(library);
        if (lit < (long) WIDTH * HEIGHT / 2) {
            System.err.println("FAIL - the library's frame is mostly black (" + lit + " lit pixels)");
            ++failures;
        }
        double same = FrameCompare.sameShare(library, reference, new int[] {0, 0, WIDTH, HEIGHT});
        System.err.printf("the library's frame and the desktop's: %.2f%% of pixels within %d levels%n", same * 100,
                FrameCompare.NEAR_LEVELS);
        if (same < FRAME_SAME_SHARE) {
            System.err.println("FAIL - the library's frame is not the desktop's field (see " + libraryPng + ")");
            ++failures;
        }
        for (int[] part : STILL_PARTS) {
            double partSame = FrameCompare.sameShare(library, reference, part);
            System.err.printf("  still part at %d,%d: %.2f%% the same%n", part[0], part[1], partSame * 100);
            if (partSame < STILL_SAME_SHARE) {
                System.err.printf("FAIL - the part at %d,%d %dx%d differs from the desktop's (see %s)%n", part[0],
                        part[1], part[2], part[3], libraryPng);
                ++failures;
            }
        }
        System.err.println("JVM GL frame test: " + (failures == 0 ? "ok" : failures + " failed"));
        return failures == 0 ? 0 : 1;
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path p : paths.sorted(Comparator.reverseOrder()).toList()) Files.deleteIfExists(p);
        }
    }
}

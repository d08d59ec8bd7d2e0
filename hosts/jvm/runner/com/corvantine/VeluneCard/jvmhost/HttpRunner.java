package com.corvantine.VeluneCard.jvmhost;

import com.corvantine.VeluneCard.VeluneCard;
import com.corvantine.VeluneCard.VeluneNative;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * The library's own HTTP client, as the app has it: the clear code fetched
 * from a server on 127.0.0.1 with the game's limits, an answer over the
 * game's size cap, a server that never answers (a short total time-out) and
 * a refused connection. Each failure is a failure with its reason, never a
 * code, and the game's frames keep running.
 *
 * Arguments: --assets DIR.
 */
public final class HttpRunner {
    private static final String CODE = "VC-7Q2X";
    private final List<String> failures = new ArrayList<>();
    private int checks;

    private HttpRunner() {}

    public static int run(String[] args) throws Exception {
        String assets = args.length == 2 && args[0].equals("--assets") ? args[1] : "";
        HttpRunner runner = new HttpRunner();
        Path data = Files.createTempDirectory("velune-jvm-http-");
        Throwable[] crashed = new Throwable[1];
        Thread game = new Thread(() -> {
            try {
                runner.drive(data, assets);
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
        System.err.printf("JVM HTTP test: %d checks, %d failed%n", runner.checks, runner.failures.size());
        for (String f : runner.failures) System.err.println("FAIL - " + f);
        return runner.failures.isEmpty() ? 0 : 1;
    }

    private void drive(Path data, String assets) throws Exception {
        VeluneCard.onCreate();  // loads libvelune, which installs its HTTP client
        VeluneNative.setDirectories(data.toString(), assets);
        VeluneNative.surfaceCreated(640, 960);
        VeluneNative.didFinishLaunching();

        byte[] big = new byte[8192];
        Arrays.fill(big, (byte) 'x');
        try (ServerSocket server = new ServerSocket(0, 8, InetAddress.getLoopbackAddress())) {
            String base = "http://127.0.0.1:" + server.getLocalPort();
            Thread answering = serve(server, CODE + "\r\nsecond line\n", big);
            HttpProbe.fetchClearCode(base + "/event/clear_code.php", -1, -1);
            String answer = awaitAnswer(10_000);
            check(("code " + CODE).equals(answer), "the clear code comes from 127.0.0.1 with the game's limits: " + answer);

            HttpProbe.fetchClearCode(base + "/big", -1, -1);
            answer = awaitAnswer(10_000);
            check(answer != null && answer.startsWith("failed "), "an answer over the size cap is no code: " + answer);

            long started = System.nanoTime();
            HttpProbe.fetchClearCode(base + "/silent", -1, 800);
            answer = awaitAnswer(10_000);
            long tookMs = (System.nanoTime() - started) / 1_000_000;
            check(answer != null && answer.equals("failed no answer (no complete answer within 800 ms)"),
                    "a server that never answers ends in the request's time-out: " + answer + " after " + tookMs + " ms");
            answering.interrupt();
        }
        int closedPort;
        try (ServerSocket probe = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            closedPort = probe.getLocalPort();
        }
        HttpProbe.fetchClearCode("http://127.0.0.1:" + closedPort + "/event/clear_code.php", -1, -1);
        String refused = awaitAnswer(10_000);
        check(refused != null && refused.startsWith("failed no answer"), "a refused connection is no code: " + refused);
    }

    /**
     * Answers requests on `server` one at a time: "/big" with `big`, "/silent"
     * never (the connection stays open), anything else with `body`.
     */
    private static Thread serve(ServerSocket server, String body, byte[] big) {
        Thread t = new Thread(() -> {
            List<Socket> held = new ArrayList<>();
            try {
                while (!Thread.currentThread().isInterrupted()) {
                    Socket s = server.accept();
                    String path = requestPath(s.getInputStream());
                    if (path.equals("/silent")) {
                        held.add(s);
                        continue;
                    }
                    byte[] bytes = path.equals("/big") ? big : body.getBytes(StandardCharsets.UTF_8);
                    try (s; OutputStream out = s.getOutputStream()) {
                        out.write(("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n"
                                + "Content-Length: " + bytes.length + "\r\n\r\n").getBytes(StandardCharsets.US_ASCII));
                        out.write(bytes);
                    }
                }
            } catch (IOException closed) {
                // The server socket closed: the test is over.
            } finally {
                for (Socket s : held) {
                    try {
                        s.close();
                    } catch (IOException ignored) {
                        // closing anyway
                    }
                }
            }
        }, "local-http");
        t.setDaemon(true);
        t.start();
        return t;
    }

    private static String requestPath(InputStream in) throws IOException {
        StringBuilder head = new StringBuilder();
        int c;
        while ((c = in.read()) >= 0) {
            head.append((char) c);
            if (head.toString().endsWith("\r\n\r\n")) break;
        }
        String[] first = head.toString().split(" ");
        return first.length > 1 ? first[1] : "";
    }

    /** Frames until the probe has an answer, or null after `limitMs`. */
    private static String awaitAnswer(long limitMs) throws InterruptedException {
        long deadline = System.currentTimeMillis() + limitMs;
        while (System.currentTimeMillis() < deadline) {
            Thread.sleep(16, 700_000);
            VeluneNative.frame();
            String answer = HttpProbe.takeAnswer();
            if (answer != null) return answer;
        }
        return null;
    }

    private void check(boolean ok, String what) {
        ++checks;
        System.err.println((ok ? "ok - " : "FAIL - ") + what);
        if (!ok) failures.add(what);
    }
}

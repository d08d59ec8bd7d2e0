package com.corvantine.VeluneCard.jvmhost;

import com.corvantine.VeluneCard.HostRecorder;
import com.corvantine.VeluneCard.VeluneCard;
import com.corvantine.VeluneCard.VeluneNative;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * Drives the game library the way the app does, on a game thread of its own:
 * the surface at 640 x 960, the launch, a few hundred frames with touches,
 * background and foreground; answers the store's events through
 * onSingletonCallBack on the game thread; and checks what the library asked
 * of the stand-in activity and what it logged.
 *
 * Arguments: --stand-in full|missing, --assets DIR, and the checks that need
 * game parts the build has: --root-scene (the root scene starts with the
 * game), --share-boost (the share boost poll exists).
 */
public final class BridgeRunner {
    private static final String ALL_DIA_IDS =
            "velune_dia_480@velune_dia_840@velune_dia_1800@velune_dia_3800@velune_dia_5800@velune_dia_9800";
    private static final String GEM = "\uD83D\uDC8E";
    private static final String GUITAR = "\uD83C\uDFB8";

    private final boolean fullStandIn;
    private final boolean rootScene;
    private final boolean shareBoost;
    private final String assets;
    private final List<String> failures = new ArrayList<>();
    private int checks;

    private BridgeRunner(boolean fullStandIn, boolean rootScene, boolean shareBoost, String assets) {
        this.fullStandIn = fullStandIn;
        this.rootScene = rootScene;
        this.shareBoost = shareBoost;
        this.assets = assets;
    }

    public static int run(String[] args) throws Exception {
        String standIn = "full";
        String assets = "";
        boolean rootScene = false;
        boolean shareBoost = false;
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--stand-in": standIn = args[++i]; break;
                case "--assets": assets = args[++i]; break;
                case "--root-scene": rootScene = true; break;
                case "--share-boost": shareBoost = true; break;
                default:
                    System.err.println("unknown argument " + args[i]);
                    return 2;
            }
        }
        BridgeRunner runner = new BridgeRunner(standIn.equals("full"), rootScene, shareBoost, assets);
        Path data = Files.createTempDirectory("velune-jvm-");
        Throwable[] crashed = new Throwable[1];
        Thread game = new Thread(() -> {
            try {
                runner.drive(data);
            } catch (Throwable t) {
                crashed[0] = t;
            } finally {
                endGame();
            }
        }, "GLThread");
        game.start();
        game.join();
        deleteTree(data);
        if (crashed[0] != null) {
            System.err.println("FAIL - the game thread stopped:");
            crashed[0].printStackTrace();
            return 1;
        }
        System.err.printf("JVM bridge test (%s stand-in): %d checks, %d failed%n", standIn, runner.checks,
                runner.failures.size());
        for (String f : runner.failures) System.err.println("FAIL - " + f);
        return runner.failures.isEmpty() ? 0 : 1;
    }

    /** The scenes go before the process ends, as a desktop host does it. */
    private static void endGame() {
        try {
            VeluneNative.willTerminate();
        } catch (LinkageError notLoaded) {
            // The library never loaded; the run has failed already.
        }
    }

    // ---- the run ---------------------------------------------------------

    private void drive(Path data) throws Exception {
        VeluneCard.onCreate();  // loads libvelune
        BridgeProbe.captureLog();
        VeluneNative.setDirectories(data.toString(), assets);
        if (fullStandIn) strangeEventsBeforeTheSurface();
        VeluneNative.surfaceCreated(640, 960);
        VeluneNative.didFinishLaunching();
        check(BridgeProbe.launched(), "the start sequence ran");
        String startLog = logOf(BridgeProbe.takeLog());
        VeluneNative.didFinishLaunching();
        checkLog("launch: the start sequence has already run");
        if (fullStandIn) {
            startWithRootScene();
            framesAndTouches();
            backgroundAndForeground();
            bridgeCallsReachTheHost();
            hostEventsReachTheCallbackObject();
            postCompletes();
            BridgeProbe.restoreReceiver();
            if (rootScene) {
                HostRecorder.Call last = HostRecorder.lastCallOf("setCallBackObj");
                check(last != null && !last.args.get(0).equals(0L), "the root scene is registered again");
            }
        } else {
            startWithRootSceneFailing(startLog);
            framesAndTouches();
            failingHostCallsOnlyLog();
        }
        frames(30);
        check(BridgeProbe.frameCount() > 300, "the frames kept running");
    }

    /** Before the surface nothing runs: frames, touches and notices are logged and dropped. */
    private void strangeEventsBeforeTheSurface() {
        BridgeProbe.takeLog();
        VeluneNative.frame();
        VeluneNative.touchBegan(1, 10, 10);
        VeluneNative.didEnterBackground();
        VeluneNative.didFinishLaunching();
        VeluneNative.surfaceRecreated();
        VeluneNative.surfaceCreated(0, 960);
        VeluneNative.touchBegan(1, Float.NaN, 10);
        List<String> lines = Arrays.asList(logOf(BridgeProbe.takeLog()).split("\n"));
        check(lines.equals(List.of("frame before the drawing surface; ignored",
                        "touch before the drawing surface; ignored", "background before the drawing surface; ignored",
                        "launch before the drawing surface; ignored",
                        "surface re-created before it was created; ignored",
                        "surface created with the size 0x960; ignored",
                        "touch 1 at a position that is not a number; ignored")),
                "strange host events before the surface are logged and dropped: " + lines);
        check(!BridgeProbe.launched() && BridgeProbe.frameCount() == 0, "nothing ran before the surface");
    }

    /** The root scene asks for prices, registers itself and shows the banner, and its store events arrive. */
    private void startWithRootScene() throws Exception {
        if (!rootScene) return;
        List<HostRecorder.Call> prices = HostRecorder.callsOf("getPurchaseItemInfoListAsync");
        check(prices.size() == 1 && prices.get(0).args.equals(List.of(ALL_DIA_IDS)),
                "the price request names every product, joined by @: " + prices);
        HostRecorder.Call registered = HostRecorder.lastCallOf("setCallBackObj");
        check(registered != null && !registered.args.get(0).equals(0L), "the root scene registers its callback object");
        HostRecorder.Call banner = HostRecorder.lastCallOf("drawWebView");
        check(banner != null && ((String) banner.args.get(0)).endsWith("banner_android.php")
                        && banner.args.subList(1, 6).equals(List.of(1, 0, 860, 640, 100)),
                "the banner web view fills the bottom strip in slot 1: " + banner);

        long dia = BridgeProbe.settingInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", -1);
        HostRecorder.sendLater("InAppPurchase_RecoverPurchase", "velune_dia_480", 0);
        frames(5);
        check(BridgeProbe.settingInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", -1) == dia + 5,
                "a restored purchase of velune_dia_480 credits 5 dia");

        // A store whose success names no product: the purchase started is credited all the same.
        VeluneCard.answerSuccessWithoutText(true);
        BridgeProbe.startStorePurchase(utf8("velune_dia_1800"));
        frames(5);
        VeluneCard.answerSuccessWithoutText(false);
        check(BridgeProbe.settingInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", -1) == dia + 25,
                "a success with no text credits the purchase started, velune_dia_1800 (20 dia)");
        String log = logOf(BridgeProbe.takeLog());
        check(log.contains("native_callback InAppPurchase_PurchaseSuccess__0"), "the stand-in's success had no text");
        check(log.contains("native_callback InAppPurchase_GetInfoSuccess_"),
                "the root scene received the price report");
    }

    private void startWithRootSceneFailing(String log) {
        if (!rootScene) return;
        for (String line : List.of("getPurchaseItemInfoList_fail", "setCallBackObj_fail", "drawWebView_fail"))
            check(log.contains(line), "the root scene's failing host call logs " + line);
    }

    private void framesAndTouches() throws Exception {
        for (int i = 0; i < 300; ++i) {
            if (i == 100) VeluneNative.touchBegan(1, 320, 480);
            if (i > 100 && i < 110) VeluneNative.touchMoved(1, 320 + 10 * (i - 100), 480);
            if (i == 110) VeluneNative.touchEnded(1, 420, 480);
            if (i == 150) VeluneNative.touchBegan(2, 100, 900);
            if (i == 152) VeluneNative.touchCancelled(2, 100, 900);
            frames(1);
        }
        check(BridgeProbe.frameCount() >= 300, "300 frames ran");
    }

    private void backgroundAndForeground() throws Exception {
        long before = BridgeProbe.frameCount();
        int webViewsDrawn = HostRecorder.callsOf("drawWebView").size();
        VeluneNative.didEnterBackground();
        frames(20);
        check(BridgeProbe.frameCount() == before, "no frame runs in the background");
        if (rootScene)
            check(lastArgs("removeWebView").equals(List.of(1)), "the banner is removed in the background");
        VeluneNative.willEnterForeground();
        frames(20);
        check(BridgeProbe.frameCount() == before + 20, "frames run again in the foreground");
        if (rootScene) {
            List<HostRecorder.Call> drawn = HostRecorder.callsOf("drawWebView");
            check(drawn.size() == webViewsDrawn + 1 && drawn.get(drawn.size() - 1).args.get(1).equals(1),
                    "the banner is drawn again in the foreground");
        }
        BridgeProbe.takeLog();
    }

    /** Each bridge call reaches the stand-in with its arguments intact and logs its success line. */
    private void bridgeCallsReachTheHost() throws Exception {
        long address = BridgeProbe.installReceiver();
        HostRecorder.Call registered = HostRecorder.lastCallOf("setCallBackObj");
        check(registered != null && registered.args.equals(List.of(address)),
                "setCallBackObj hands the host the callback object's address");

        BridgeProbe.requestPrices(utf8("velune_dia_480@velune_dia_1800"));
        check(lastArgs("getPurchaseItemInfoListAsync").equals(List.of("velune_dia_480@velune_dia_1800")),
                "the price request reaches the host");
        checkLog("getPurchaseItemInfoListAsync");

        BridgeProbe.startPurchase(utf8("velune_dia_1800"));
        check(lastArgs("execInAppPurchase").equals(List.of("velune_dia_1800")), "a purchase start reaches the host");
        checkLog("InAppPurchase");

        check(BridgeProbe.startPurchaseFromNativeThread(utf8("velune_dia_3800")), "the native thread ran");
        HostRecorder.Call fromNative = HostRecorder.lastCallOf("execInAppPurchase");
        check(fromNative != null && fromNative.args.equals(List.of("velune_dia_3800"))
                        && fromNative.thread.equals("velune-native"),
                "a thread the library started reaches the host: " + fromNative);
        checkLog("InAppPurchase");

        String page = "https://example.invalid/news?title=ニュース" + GUITAR;
        BridgeProbe.drawWebView(utf8(page), 3, 10.7f, 20.2f, 300.9f, 50.5f);
        check(lastArgs("drawWebView").equals(List.of(page, 3, 10, 20, 300, 50)),
                "a web view is drawn in its slot with the position and size truncated: " + lastArgs("drawWebView"));
        checkLog("Draw WebView as Slot 3");
        BridgeProbe.hideWebView(1);
        check(lastArgs("hiddenWebView").equals(List.of(3, 1)), "the web view of slot 3 is hidden");
        check(BridgeProbe.webViewSlot() == 3 && BridgeProbe.webViewHidden() == 1,
                "the web view remembers its slot and hidden state");
        BridgeProbe.hideWebView(0);
        check(lastArgs("hiddenWebView").equals(List.of(3, 0)), "the web view of slot 3 is shown again");
        BridgeProbe.removeWebView();
        check(lastArgs("removeWebView").equals(List.of(3)), "the web view of slot 3 is removed");
        checkLog("Remove WebView as Slot 3");

        String address2 = "https://example.invalid/ダイヤ?q=" + GEM;
        BridgeProbe.openUrl(utf8(address2));
        check(lastArgs("execOpenURL").equals(List.of(address2)), "the browser opens the address, emoji intact");
    }

    /** Store events reach the registered callback object on the game thread; unknown addresses never do. */
    private void hostEventsReachTheCallbackObject() throws Exception {
        long address = HostRecorder.callBackAddress();
        BridgeProbe.takeEvents();
        frames(1);  // the stand-in's answers to the price request and the purchases
        List<String> events = eventsOf(BridgeProbe.takeEvents());
        check(events.equals(List.of(
                        "InAppPurchase_GetInfoSuccess\t" + HostRecorder.priceReport("velune_dia_480@velune_dia_1800") + "\t0",
                        "InAppPurchase_PurchaseSuccess\tvelune_dia_1800\t0",
                        "InAppPurchase_PurchaseSuccess\tvelune_dia_3800\t0")),
                "the store's answers arrive in order with the price texts intact: " + events);

        VeluneCard.onSingletonCallBack(address, "InAppPurchase_PurchaseSuccess", GEM + "120ダイヤ", 7);
        VeluneCard.onSingletonCallBack(address, "InAppPurchase_FailedPurchase", null, 3);
        check(eventsOf(BridgeProbe.takeEvents()).equals(List.of(
                        "InAppPurchase_PurchaseSuccess\t" + GEM + "120ダイヤ\t7",
                        "InAppPurchase_FailedPurchase\t\t3")),
                "an event on the game thread arrives at once; a null text is empty");

        BridgeProbe.takeLog();
        VeluneCard.onSingletonCallBack(address + 16, "InAppPurchase_PurchaseSuccess", "forged", 0);
        VeluneCard.onSingletonCallBack(0, "InAppPurchase_PurchaseSuccess", "forged", 0);
        check(BridgeProbe.takeEvents().length == 0, "an unknown callback address is not called");
        check(countLines(logOf(BridgeProbe.takeLog()), "native callback ignored: unknown receiver") == 2,
                "an unknown callback address is logged");

        Thread billing = new Thread(
                () -> VeluneCard.onSingletonCallBack(address, "InAppPurchase_CancelPurchase", "from billing", 0),
                "billing");
        billing.start();
        billing.join();
        check(BridgeProbe.takeEvents().length == 0, "an event from another thread waits for the game thread");
        frames(1);
        check(eventsOf(BridgeProbe.takeEvents()).equals(List.of("InAppPurchase_CancelPurchase\tfrom billing\t0")),
                "an event from another thread arrives at the next frame");
    }

    /** A post reaches the host with its texts intact; its completion sets the boost flag for the next poll. */
    private void postCompletes() throws Exception {
        String text = "新しいカード" + GUITAR + "を手に入れた！\u0000#ベルーン";
        String picture = "Images/characters/sr/character_sr_07.png";
        String url = "https://example.invalid/band";
        BridgeProbe.post(utf8(text), utf8(picture), utf8(url));
        check(lastArgs("execOpenSpecialTweet").equals(List.of(text, picture, url, 0)),
                "the post reaches the host with its texts intact (emoji, NUL) and the flag 0");
        HostRecorder.awaitUiThread();
        check(BridgeProbe.settingInt("SAVED_KEY_IS_BOOST_DONE", -1) == 1,
                "the post completed on the UI thread sets SAVED_KEY_IS_BOOST_DONE at once");
        if (shareBoost) {
            check(BridgeProbe.pollShareBoost() == 1, "the next share boost poll sees the completed post");
            check(BridgeProbe.settingInt("SAVED_KEY_IS_BOOST_DONE", -1) == 0, "the poll consumes the flag");
            check(BridgeProbe.pollShareBoost() == 0, "only the first poll reports the post");
        }
    }

    /** Missing methods and Java exceptions give the failure line and leave nothing pending. */
    private void failingHostCallsOnlyLog() throws Exception {
        BridgeProbe.takeLog();
        BridgeProbe.installReceiver();
        checkFailure("setCallBackObj_fail", "java.lang.NoSuchMethodError");

        BridgeProbe.startPurchase(utf8("velune_dia_480"));
        checkFailure("execInAppPurchase_fail", "java.lang.NoSuchMethodError");
        check(BridgeProbe.startPurchaseFromNativeThread(utf8("velune_dia_480")), "the native thread ran");
        checkFailure("execInAppPurchase_fail", "java.lang.NoSuchMethodError");

        BridgeProbe.requestPrices(utf8(ALL_DIA_IDS));
        check(lastArgs("getPurchaseItemInfoListAsync").equals(List.of(ALL_DIA_IDS)), "the throwing method was called");
        checkFailure("getPurchaseItemInfoList_fail", "java.lang.IllegalStateException: billing service not connected");

        BridgeProbe.drawWebView(utf8("https://example.invalid/"), 2, 0, 0, 100, 50);
        checkFailure("drawWebView_fail", "java.lang.NoSuchMethodError");
        BridgeProbe.hideWebView(1);
        checkFailure("hiddenWebView_fail", "java.lang.IllegalArgumentException: no web view in slot 2");
        BridgeProbe.removeWebView();
        checkFailure("failed to call removeWebView", "java.lang.NoSuchMethodError");

        BridgeProbe.openUrl(utf8("https://example.invalid/"));
        checkFailure(null, "java.lang.UnsupportedOperationException: no browser");
        BridgeProbe.post(utf8("text"), utf8("Images/x.png"), utf8("https://example.invalid/"));
        checkFailure(null, "java.lang.IllegalStateException: not signed in");
        check(BridgeProbe.settingInt("SAVED_KEY_IS_BOOST_DONE", 0) == 0, "a failed post sets no boost flag");
    }

    // ---- helpers ---------------------------------------------------------

    /** Frames as a 60 Hz display calls them: the game steps by measured time, not by calls. */
    private void frames(int n) throws InterruptedException {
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

    /** The log since the last look holds `line` exactly once. */
    private void checkLog(String line) {
        List<String> lines = Arrays.asList(logOf(BridgeProbe.takeLog()).split("\n"));
        check(lines.stream().filter(line::equals).count() == 1, "the log says \"" + line + "\"");
    }

    /**
     * The last call logged what the host did wrong and then the failure line
     * (or, for a call without one, nothing more), and left no exception behind
     * (one would have been thrown out of the probe's call).
     */
    private void checkFailure(String failureLine, String cause) {
        List<String> lines = new ArrayList<>(Arrays.asList(logOf(BridgeProbe.takeLog()).split("\n")));
        lines.removeIf(String::isEmpty);
        boolean ok = lines.size() == (failureLine == null ? 1 : 2) && lines.get(0).startsWith("host call ")
                && lines.get(0).contains(cause) && (failureLine == null || lines.get(1).equals(failureLine));
        check(ok, (failureLine == null ? "a failing call without a failure line" : failureLine) + " after " + cause
                + ": " + lines);
    }

    private static List<Object> lastArgs(String method) {
        HostRecorder.Call c = HostRecorder.lastCallOf(method);
        return c == null ? List.of() : c.args;
    }

    private static byte[] utf8(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }

    private static String logOf(byte[] bytes) {
        return new String(bytes, StandardCharsets.UTF_8);
    }

    private static List<String> eventsOf(byte[] bytes) {
        List<String> events = new ArrayList<>();
        for (String e : new String(bytes, StandardCharsets.UTF_8).split("\n"))
            if (!e.isEmpty()) events.add(e);
        return events;
    }

    private static long countLines(String log, String fragment) {
        return Arrays.stream(log.split("\n")).filter(l -> l.contains(fragment)).count();
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path p : paths.sorted(Comparator.reverseOrder()).toList()) Files.deleteIfExists(p);
        }
    }
}

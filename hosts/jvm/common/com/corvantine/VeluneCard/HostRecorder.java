package com.corvantine.VeluneCard;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Deque;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * What the stand-in activity saw and what it has to say back: every call the
 * library made (with its arguments and thread), the store events waiting for
 * the game thread, and a UI thread for work the app does off the game thread.
 */
public final class HostRecorder {
    private HostRecorder() {}

    /** One call from the library. */
    public static final class Call {
        public final String method;
        public final List<Object> args;
        public final String thread;

        Call(String method, Object[] args, String thread) {
            this.method = method;
            this.args = List.copyOf(Arrays.asList(args));
            this.thread = thread;
        }

        @Override
        public String toString() {
            return method + args + " on " + thread;
        }
    }

    /** A store event for onSingletonCallBack. */
    public static final class StoreEvent {
        public final long address;
        public final String name;
        public final String text;
        public final int value;

        StoreEvent(long address, String name, String text, int value) {
            this.address = address;
            this.name = name;
            this.text = text;
            this.value = value;
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final Deque<StoreEvent> outbox = new ArrayDeque<>();
    private static long callBackAddress;
    private static final ExecutorService uiThread =
            Executors.newSingleThreadExecutor(r -> {
                Thread t = new Thread(r, "ui-thread");
                t.setDaemon(true);
                return t;
            });

    public static synchronized void record(String method, Object... args) {
        calls.add(new Call(method, args, Thread.currentThread().getName()));
    }

    public static synchronized List<Call> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized List<Call> callsOf(String method) {
        List<Call> found = new ArrayList<>();
        for (Call c : calls) if (c.method.equals(method)) found.add(c);
        return found;
    }

    /** The last call of `method`, or null. */
    public static synchronized Call lastCallOf(String method) {
        for (int i = calls.size() - 1; i >= 0; --i) if (calls.get(i).method.equals(method)) return calls.get(i);
        return null;
    }

    public static synchronized void setCallBackAddress(long address) {
        callBackAddress = address;
    }

    public static synchronized long callBackAddress() {
        return callBackAddress;
    }

    /** Queues a store event for the registered callback object. */
    public static synchronized void sendLater(String name, String text, int value) {
        outbox.add(new StoreEvent(callBackAddress, name, text, value));
    }

    public static synchronized List<StoreEvent> takeOutbox() {
        List<StoreEvent> due = new ArrayList<>(outbox);
        outbox.clear();
        return due;
    }

    /** Runs `work` on the UI thread, later. */
    public static void onUiThread(Runnable work) {
        uiThread.execute(work);
    }

    /** Waits until the UI thread has done everything handed to it so far. */
    public static void awaitUiThread() throws Exception {
        uiThread.submit(() -> {}).get(10, TimeUnit.SECONDS);
    }

    /**
     * The store's price report for product ids joined by "@": per product
     * "id#title#price", joined by "@"; the price text ends in a gem emoji, a
     * character outside the Basic Multilingual Plane.
     */
    public static String priceReport(String idsJoinedByAt) {
        StringBuilder report = new StringBuilder();
        for (String id : idsJoinedByAt.split("@")) {
            if (id.isEmpty()) continue;
            if (report.length() > 0) report.append('@');
            String yen = id.substring(id.lastIndexOf('_') + 1);
            report.append(id).append("#ダイヤ ").append(id).append("#￥").append(yen).append(" \uD83D\uDC8E");
        }
        return report.toString();
    }
}

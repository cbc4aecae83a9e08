package com.kelvora.sdk;

import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;

/**
 * What the test double of the SDK does, set by the test through the bridge itself, and what it
 * was asked: every call with its arguments, one line each. Callbacks come from threads of the
 * double's own after a delay, as the real SDK's do.
 */
public final class Script {
    private static boolean initSucceeds;
    private static String initFailure;
    private static boolean adsEnabled;
    private static boolean supportsExit;
    private static String video;
    private static int delayMs;
    private static String throwOn;
    private static UserInfo user;
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static final List<String> callbackThreads = new ArrayList<>();

    static {
        reset();
    }

    private Script() {}

    public static synchronized void reset() {
        initSucceeds = true;
        initFailure = "no network";
        adsEnabled = true;
        supportsExit = false;
        video = "complete";
        delayMs = 20;
        throwOn = "";
        user = new UserInfo("u-42", "Ada", "secret-token-9f3");
        calls.clear();
        callbackThreads.clear();
    }

    public static synchronized void setInit(boolean succeeds, String failure) {
        initSucceeds = succeeds;
        initFailure = failure;
    }

    public static synchronized void setAdsEnabled(boolean enabled) {
        adsEnabled = enabled;
    }

    public static synchronized void setSupportsExit(boolean supports) {
        supportsExit = supports;
    }

    /** "complete", "abandon" (loaded, never finished) or "completeTwice". */
    public static synchronized void setVideo(String mode) {
        video = mode;
    }

    public static synchronized void setDelay(int ms) {
        delayMs = ms;
    }

    /** The named call throws instead of answering; "" for none. */
    public static synchronized void setThrowOn(String method) {
        throwOn = method;
    }

    public static synchronized void setUser(String id, String name, String token) {
        user = new UserInfo(id, name, token);
    }

    /** Every call since the last reset, one per line: name(argument,argument). */
    public static synchronized String calls() {
        return String.join("\n", calls);
    }

    /** The names of the threads the callbacks ran on, one per line. */
    public static synchronized String callbackThreads() {
        return String.join("\n", callbackThreads);
    }

    /** Waits until every callback made so far has run; false when they outlast the timeout. */
    public static boolean awaitIdle(int timeoutMs) {
        final long end = System.currentTimeMillis() + timeoutMs;
        for (;;) {
            Thread next;
            synchronized (Script.class) {
                threads.removeIf(t -> !t.isAlive());
                if (threads.isEmpty()) return true;
                next = threads.get(0);
            }
            final long left = end - System.currentTimeMillis();
            if (left <= 0) return false;
            try {
                next.join(left);
            } catch (InterruptedException e) {
                return false;
            }
        }
    }

    static synchronized boolean initSucceeds() {
        return initSucceeds;
    }

    static synchronized String initFailure() {
        return initFailure;
    }

    static synchronized boolean adsEnabled() {
        return adsEnabled;
    }

    static synchronized boolean supportsExit() {
        return supportsExit;
    }

    public static synchronized String video() {
        return video;
    }

    static synchronized UserInfo user() {
        return user;
    }

    public static void record(String method, Object... args) {
        final StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(',');
            line.append(describe(args[i]));
        }
        line.append(')');
        synchronized (Script.class) {
            calls.add(line.toString());
            if (!throwOn.isEmpty() && method.endsWith(throwOn)) {
                throw new IllegalStateException("scripted failure in " + method);
            }
        }
    }

    private static String describe(Object arg) {
        if (arg == null) return "null";
        if (arg instanceof String) return "\"" + arg + "\"";
        if (Proxy.isProxyClass(arg.getClass())) return "proxy " + arg.getClass().getInterfaces()[0].getName();
        return arg.toString();
    }

    public static void later(Runnable callback) {
        final int delay;
        synchronized (Script.class) {
            delay = delayMs;
        }
        final Thread thread = new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException e) {
                return;
            }
            synchronized (Script.class) {
                callbackThreads.add(Thread.currentThread().getName());
            }
            callback.run();
        }, "kelvora-sdk-callback");
        synchronized (Script.class) {
            threads.add(thread);
        }
        thread.start();
    }
}

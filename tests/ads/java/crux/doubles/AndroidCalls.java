package crux.doubles;

/** What the Android doubles were asked, one line per call, and the call that should fail. */
public final class AndroidCalls {
    private static final StringBuilder calls = new StringBuilder();
    private static String throwOn = "";

    private AndroidCalls() {}

    public static synchronized void reset() {
        calls.setLength(0);
        throwOn = "";
    }

    public static synchronized void setThrowOn(String method) {
        throwOn = method;
    }

    public static synchronized String calls() {
        return calls.toString();
    }

    /** Notes a call; throws, as Android would on a refusal, when it is the one set to fail. */
    public static synchronized void record(String method, String details) {
        if (calls.length() > 0) calls.append('\n');
        calls.append(method);
        if (!details.isEmpty()) calls.append(' ').append(details);
        if (method.equals(throwOn)) throw new IllegalArgumentException(method + " refused");
    }
}

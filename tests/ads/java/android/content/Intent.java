package android.content;

import android.os.Parcelable;
import crux.doubles.AndroidCalls;
import java.util.LinkedHashMap;
import java.util.Map;

/** An intent that remembers what was put on it and says so in its text. */
public class Intent {
    private final String action;
    private String type = "";
    private int flags;
    private final Map<String, Object> extras = new LinkedHashMap<>();

    public Intent(String action) {
        this(action, true);
    }

    private Intent(String action, boolean asked) {
        if (asked) AndroidCalls.record("new Intent", action);
        this.action = action;
    }

    public Intent setType(String type) {
        AndroidCalls.record("setType", type);
        this.type = type;
        return this;
    }

    public Intent putExtra(String name, Parcelable value) {
        AndroidCalls.record("putExtra", name + " " + value);
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, String value) {
        AndroidCalls.record("putExtra", name + " " + value);
        extras.put(name, value);
        return this;
    }

    public Intent addFlags(int flags) {
        AndroidCalls.record("addFlags", Integer.toString(flags));
        this.flags |= flags;
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        AndroidCalls.record("createChooser", String.valueOf(title));
        Intent chooser = new Intent("android.intent.action.CHOOSER", false);
        chooser.extras.put("android.intent.extra.INTENT", target);
        chooser.extras.put("android.intent.extra.TITLE", String.valueOf(title));
        return chooser;
    }

    @Override
    public String toString() {
        return "{" + action + (type.isEmpty() ? "" : " " + type) + (flags == 0 ? "" : " flags=" + flags) + " " + extras + "}";
    }
}

package android.content;

import crux.doubles.AndroidCalls;

/** The few calls of Android's context the game makes: its package, starting an activity. */
public abstract class Context {
    public String getPackageName() {
        AndroidCalls.record("getPackageName", "");
        return "org.crux.game";
    }

    public void startActivity(Intent intent) {
        AndroidCalls.record("startActivity", intent.toString());
    }
}

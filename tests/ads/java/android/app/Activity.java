package android.app;

import android.content.Context;

/** The desktop's stand-in for Android's activity class: the SDK's init takes one, the share sheet starts from one. */
public class Activity extends Context {
    @Override
    public String toString() {
        return "activity";
    }
}

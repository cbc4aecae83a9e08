package android.app;

/** The desktop's stand-in for Android's activity class: the SDK's init takes one. */
public class Activity {
    @Override
    public String toString() {
        return "activity";
    }
}

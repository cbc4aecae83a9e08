package androidx.core.content;

import android.content.Context;
import android.net.Uri;
import crux.doubles.AndroidCalls;
import java.io.File;

/** Hands out content addresses for the app's files, under the authority asked for. */
public final class FileProvider {
    private FileProvider() {}

    public static Uri getUriForFile(Context context, String authority, File file) {
        AndroidCalls.record("getUriForFile", context + " " + authority + " " + file.getPath());
        return new Uri("content://" + authority + "/shared/" + file.getName());
    }
}

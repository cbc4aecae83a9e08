package com.kelvora.sdk.plugin;

import com.kelvora.sdk.Script;

public final class KelvoraNotification {
    private static final KelvoraNotification INSTANCE = new KelvoraNotification();

    public static KelvoraNotification getInstance() {
        Script.record("KelvoraNotification.getInstance");
        return INSTANCE;
    }

    public void showMoregame() {
        Script.record("showMoregame");
    }
}

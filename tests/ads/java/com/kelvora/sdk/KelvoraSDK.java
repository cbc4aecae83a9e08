package com.kelvora.sdk;

import android.app.Activity;

/** The SDK core as the game sees it, answering as the test's script says. */
public final class KelvoraSDK {
    private static final KelvoraSDK INSTANCE = new KelvoraSDK();

    public static KelvoraSDK getInstance() {
        Script.record("KelvoraSDK.getInstance");
        return INSTANCE;
    }

    public void init(Activity activity, IInitListener listener) {
        Script.record("init", activity, listener);
        Script.later(() -> {
            if (Script.initSucceeds()) {
                listener.onInitialized(Script.user());
            } else {
                listener.onInitializeFailed(Script.initFailure());
            }
        });
    }

    public boolean isAdsEnabled() {
        Script.record("isAdsEnabled");
        return Script.adsEnabled();
    }

    public boolean isSupport(String feature) {
        Script.record("isSupport", feature);
        return "exit".equals(feature) && Script.supportsExit();
    }

    public void exit() {
        Script.record("exit");
    }
}

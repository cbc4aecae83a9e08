package com.kelvora.sdk.plugin;

import com.kelvora.sdk.IAdsListener;
import com.kelvora.sdk.Script;

public final class KelvoraAds {
    private static final KelvoraAds INSTANCE = new KelvoraAds();

    public static KelvoraAds getInstance() {
        Script.record("KelvoraAds.getInstance");
        return INSTANCE;
    }

    public void interstitialAd() {
        Script.record("interstitialAd");
    }

    public void rewardedVideoAd(IAdsListener listener) {
        Script.record("rewardedVideoAd", listener);
        final String video = Script.video();
        Script.later(() -> {
            listener.onAdsLoaded();
            if (video.equals("complete") || video.equals("completeTwice")) listener.onAdsComplete();
            if (video.equals("completeTwice")) listener.onAdsComplete();
        });
    }
}

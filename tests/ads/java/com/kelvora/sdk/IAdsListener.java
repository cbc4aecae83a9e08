package com.kelvora.sdk;

public interface IAdsListener {
    void onAdsLoaded();

    void onAdsComplete();
}

package com.kelvora.sdk;

public interface IInitListener {
    void onInitialized(UserInfo userInfo);

    void onInitializeFailed(String message);
}

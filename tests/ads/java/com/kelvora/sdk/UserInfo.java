package com.kelvora.sdk;

public final class UserInfo {
    private final String userId;
    private final String userName;
    private final String userToken;

    public UserInfo(String userId, String userName, String userToken) {
        this.userId = userId;
        this.userName = userName;
        this.userToken = userToken;
    }

    public String getUserId() {
        Script.record("getUserId");
        return userId;
    }

    public String getUserName() {
        Script.record("getUserName");
        return userName;
    }

    public String getUserToken() {
        Script.record("getUserToken");
        return userToken;
    }
}

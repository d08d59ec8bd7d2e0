#pragma once
// The host calls over JNI: static and instance methods of the app's activity
// class, the instance being what its static getJavaActivity() returns.
//
// Every call works from any thread (a thread the VM does not know is
// attached), because the class comes from the library's load call and is
// never looked up by name here: FindClass on a native thread would search
// the system class loader, which does not see the app's classes.
//
// A missing method, a null activity or a Java exception thrown by the host
// is logged with its details, cleared, and reported as false; nothing is
// left pending for the VM.
#include <jni.h>

#include <functional>

#include "bridge/HostCalls.h"

class JniHostCalls : public HostCalls {
public:
    // `activityClass` is a global reference that the library's load call
    // owns; it must outlive this object.
    explicit JniHostCalls(jclass activityClass);

    bool execInAppPurchase(const std::string& storeProductId) override;
    bool getPurchaseItemInfoListAsync(const std::string& productIdsJoinedByAt) override;
    bool setCallBackObj(std::int64_t callbackAddress) override;
    bool execOpenURL(const std::string& url) override;
    std::optional<int> drawWebView(const std::string& url, int slot, int x, int yFromTop, int width,
                                   int height) override;
    bool hiddenWebView(int slot, int hidden) override;
    bool removeWebView(int slot) override;
    bool execOpenSpecialTweet(const std::string& text, const std::string& picturePath, const std::string& url,
                              int flags) override;

private:
    // A call body makes the arguments and calls the method; it returns false
    // when an argument could not be made (the method was not called). It
    // runs inside a local reference frame; any Java exception it leaves is
    // cleared and makes the result false.
    using InstanceCall = std::function<bool(JNIEnv*, jobject activity, jmethodID)>;
    using StaticCall = std::function<bool(JNIEnv*, jclass, jmethodID)>;
    bool callActivity(const char* method, const char* signature, const InstanceCall& call);
    bool callStatic(const char* method, const char* signature, const StaticCall& call);
    // What every host call does first and last: finds the thread's JNI
    // environment and the activity class, opens a local reference frame, runs
    // `body` in it and clears (and logs) any exception it leaves.
    bool inHostCallFrame(const char* method, const char* signature, const std::function<bool(JNIEnv*)>& body);

    jclass activityClass_;
};

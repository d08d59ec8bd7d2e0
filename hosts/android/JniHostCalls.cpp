/*
 * Carries each host call to one Java method of the activity class or of the activity object. A
 * public method supplies the name, the JNI signature and a body that builds the arguments;
 * callStatic or callActivity finds the method ID and runs that body. Both go through
 * inHostCallFrame, which owns the steps before and after. The caller gets true only when the body
 * made its call and no Java exception was left behind. A change to a Java method's parameters must
 * be made in the signature string and in the argument list together, because the compiler cannot
 * check one against the other.
 */
#include "hosts/android/JniHostCalls.h"

#include "hosts/android/JniStrings.h"
#include "hosts/android/JniThreadEnv.h"
#include "engine/base/Log.h"

namespace {

// Local references made by one host call are freed when it returns, so a
// thread that never returns to Java (an attached native thread, or a long
// frame with many calls) does not pile them up.
class LocalFrame {
public:
    // PushLocalFrame gives 0 on success. On failure it leaves an OutOfMemoryError pending, which
    // must go before most other JNI functions may be used. The longest call here makes five
    // references (activity, its class, three strings), well within the 16.
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == 0) {
        if (!pushed_) env_->ExceptionClear();
    }
    // The pop frees the references made since the push, so nothing local from a body may be kept
    // after its call. Without a successful push it would remove a frame that belongs to the
    // caller.
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame a second time.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Clears a pending Java exception and logs what it was; false when none was
// pending. The description is read with the exception already cleared, and a
// failure while reading it is cleared too.
bool clearPendingException(JNIEnv* env, const char* method, const char* signature) {
    if (!env->ExceptionCheck()) return false;
    // The throwable is fetched before the clear, since clearing drops the VM's own record of it,
    // and GetObjectClass and GetMethodID may not run while an exception is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "an exception";
    if (thrown) {
        jclass throwableClass = env->GetObjectClass(thrown);
        jmethodID toString =
            throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // The exception test comes first: after a throw inside toString the returned reference
            // means nothing. In that case the log keeps the words "an exception".
            if (!env->ExceptionCheck() && text) what = JniStrings::toUtf8(env, text);
        }
        // Covers a failed GetMethodID as well as a throw from toString.
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    engine::log("host call %s%s: %s", method, signature, what.c_str());
    return true;
}

}  // namespace

JniHostCalls::JniHostCalls(jclass activityClass) : activityClass_(activityClass) {}

bool JniHostCalls::inHostCallFrame(const char* method, const char* signature,
                                   const std::function<bool(JNIEnv*)>& body) {
    JNIEnv* env = JniThreadEnv::current();
    if (!env || !activityClass_) {
        engine::log("host call %s: the host's activity class is not available", method);
        return false;
    }
    // Declared before the body runs and destroyed after the return value is worked out, so the
    // exception is described while its references still live in this frame.
    LocalFrame frame(env);
    if (!frame.pushed()) {
        engine::log("host call %s: no room for local references", method);
        return false;
    }
    // The result is stored first so that the clearing below runs even when the body gave false.
    // Testing `called` first would skip it, and a failed method lookup would leave its
    // NoSuchMethodError pending.
    const bool called = body(env);
    return !clearPendingException(env, method, signature) && called;
}

bool JniHostCalls::callStatic(const char* method, const char* signature, const StaticCall& call) {
    return inHostCallFrame(method, signature, [&](JNIEnv* env) {
        jmethodID id = env->GetStaticMethodID(activityClass_, method, signature);
        // A null ID means the lookup threw; the body is then skipped and inHostCallFrame logs and
        // clears the error.
        return id && call(env, activityClass_, id);
    });
}

// Two lookups in one frame: the static getter yields the activity, then the wanted method is
// looked up on that object.
bool JniHostCalls::callActivity(const char* method, const char* signature, const InstanceCall& call) {
    return inHostCallFrame(method, signature, [&](JNIEnv* env) {
        static constexpr const char* kGetActivity = "getJavaActivity";
        static constexpr const char* kGetActivitySignature = "()Ljava/lang/Object;";
        jmethodID get = env->GetStaticMethodID(activityClass_, kGetActivity, kGetActivitySignature);
        if (!get) {
            // Cleared here so that the log names getJavaActivity and not the method the caller
            // asked for. The outer check then finds nothing pending, and the false result stands.
            clearPendingException(env, kGetActivity, kGetActivitySignature);
            return false;
        }
        // The activity reference lives in this call's frame until the call is done.
        jobject activity = env->CallStaticObjectMethod(activityClass_, get);
        if (clearPendingException(env, kGetActivity, kGetActivitySignature)) return false;
        if (!activity) {
            engine::log("host call %s: getJavaActivity gave no activity", method);
            return false;
        }
        // The getter is declared to return a plain Object, so the method is looked up in the
        // object's real class.
        jclass activityType = env->GetObjectClass(activity);
        jmethodID id = activityType ? env->GetMethodID(activityType, method, signature) : nullptr;
        return id && call(env, activity, id);
    });
}

bool JniHostCalls::execInAppPurchase(const std::string& storeProductId) {
    return callActivity("execInAppPurchase", "(Ljava/lang/String;)V", [&](JNIEnv* env, jobject a, jmethodID m) {
        jstring id = JniStrings::fromUtf8(env, storeProductId);
        // fromUtf8 has already logged and cleared its own failure, so false is all that is left to
        // report.
        if (!id) return false;
        env->CallVoidMethod(a, m, id);
        return true;
    });
}

bool JniHostCalls::getPurchaseItemInfoListAsync(const std::string& productIdsJoinedByAt) {
    return callActivity("getPurchaseItemInfoListAsync", "(Ljava/lang/String;)V",
                        [&](JNIEnv* env, jobject a, jmethodID m) {
                            jstring ids = JniStrings::fromUtf8(env, productIdsJoinedByAt);
                            if (!ids) return false;
                            env->CallVoidMethod(a, m, ids);
                            return true;
                        });
}

bool JniHostCalls::setCallBackObj(std::int64_t callbackAddress) {
    return callActivity("setCallBackObj", "(J)V", [&](JNIEnv* env, jobject a, jmethodID m) {
        // The address travels as a 64-bit Java long, matching the J in the signature, whatever the
        // pointer size of the device.
        env->CallVoidMethod(a, m, static_cast<jlong>(callbackAddress));
        return true;
    });
}

bool JniHostCalls::execOpenURL(const std::string& url) {
    // A static method of the class, so this call works without an activity instance.
    return callStatic("execOpenURL", "(Ljava/lang/String;)V", [&](JNIEnv* env, jclass c, jmethodID m) {
        jstring address = JniStrings::fromUtf8(env, url);
        if (!address) return false;
        env->CallStaticVoidMethod(c, m, address);
        return true;
    });
}

std::optional<int> JniHostCalls::drawWebView(const std::string& url, int slot, int x, int yFromTop, int width,
                                             int height) {
    jint answer = 0;
    const bool ok = callActivity("drawWebView", "(Ljava/lang/String;IIIII)I", [&](JNIEnv* env, jobject a, jmethodID m) {
        jstring address = JniStrings::fromUtf8(env, url);
        if (!address) return false;
        answer = env->CallIntMethod(a, m, address, static_cast<jint>(slot), static_cast<jint>(x),
                                    static_cast<jint>(yFromTop), static_cast<jint>(width), static_cast<jint>(height));
        return true;
    });
    // An empty result means that the call failed, which keeps it apart from a real answer of 0.
    // After a Java exception `answer` holds no meaningful value and is dropped here.
    if (!ok) return std::nullopt;
    return static_cast<int>(answer);
}

bool JniHostCalls::hiddenWebView(int slot, int hidden) {
    return callActivity("hiddenWebView", "(II)V", [&](JNIEnv* env, jobject a, jmethodID m) {
        env->CallVoidMethod(a, m, static_cast<jint>(slot), static_cast<jint>(hidden));
        return true;
    });
}

bool JniHostCalls::removeWebView(int slot) {
    return callActivity("removeWebView", "(I)V", [&](JNIEnv* env, jobject a, jmethodID m) {
        env->CallVoidMethod(a, m, static_cast<jint>(slot));
        return true;
    });
}

bool JniHostCalls::execOpenSpecialTweet(const std::string& text, const std::string& picturePath,
                                        const std::string& url, int flags) {
    return callActivity("execOpenSpecialTweet", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                        [&](JNIEnv* env, jobject a, jmethodID m) {
                            jstring jtext = JniStrings::fromUtf8(env, text);
                            // Each string is made only when the one before it exists, so the
                            // single test of jurl covers all three.
                            jstring jpicture = jtext ? JniStrings::fromUtf8(env, picturePath) : nullptr;
                            jstring jurl = jpicture ? JniStrings::fromUtf8(env, url) : nullptr;
                            if (!jurl) return false;
                            env->CallVoidMethod(a, m, jtext, jpicture, jurl, static_cast<jint>(flags));
                            return true;
                        });
}

// The JVM test's native probe (class com.corvantine.VeluneCard.jvmhost.BridgeProbe):
// it makes the game's bridge calls on request, holds a callback object of its
// own, keeps the log, and reads the game's state. Linked against libvelune,
// so it works on the library's own singletons. Texts cross as UTF-8 bytes
// (byte[]), never through the library's string conversion, so the Java side
// checks that conversion with Java's own codec.
#include <jni.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "bridge/InAppPurchase.h"
#include "bridge/NativeCallBacker.h"
#include "bridge/PelkaNativeCallBack.h"
#include "bridge/PelkaTweet.h"
#include "bridge/PelkaWebView.h"
#include "bridge/GameThreadGate.h"
#include "core/StorePurchaseLedger.h"
#include "hosts/android/JniStrings.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/services/Platform.h"
#include "support/ReturningPlayerSave.h"

namespace {

std::mutex logLock;
std::string keptLog;

// Records every event as "name\ttext\tvalue\n".
class ProbeReceiver : public PelkaNativeCallBack {
public:
    void eventFromNative(const std::string& name, const std::string& text, int value) override {
        events += name + "\t" + text + "\t" + std::to_string(value) + "\n";
    }
    std::string events;
};

ProbeReceiver receiver;
PelkaNativeCallBack* registeredBefore = nullptr;
engine::RefPtr<PelkaWebView> webView;

std::string bytesOf(JNIEnv* env, jbyteArray bytes) {
    if (!bytes) return {};
    std::string out(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    return out;
}

jbyteArray bytesFor(JNIEnv* env, const std::string& text) {
    jbyteArray out = env->NewByteArray(static_cast<jsize>(text.size()));
    if (out) env->SetByteArrayRegion(out, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    return out;
}

}  // namespace

#define PROBE(name) Java_com_corvantine_VeluneCard_jvmhost_BridgeProbe_##name

extern "C" {

JNIEXPORT void JNICALL PROBE(captureLog)(JNIEnv*, jclass) {
    engine::setLogSink([](std::string_view line) {
        std::lock_guard guard(logLock);
        keptLog.append(line).push_back('\n');
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
}

JNIEXPORT jbyteArray JNICALL PROBE(takeLog)(JNIEnv* env, jclass) {
    std::string taken;
    {
        std::lock_guard guard(logLock);
        taken.swap(keptLog);
    }
    return bytesFor(env, taken);
}

JNIEXPORT jboolean JNICALL PROBE(launched)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    return AppDelegate::instance().isLaunched() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL PROBE(frameCount)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    // Host frames that ran (each draws once; the game's steps follow the clock).
    return static_cast<jlong>(engine::Director::instance().drawCount());
}

JNIEXPORT jlong JNICALL PROBE(settingInt)(JNIEnv* env, jclass, jstring key, jlong missing) {
    GameThreadGate::Scope scope;
    return engine::Platform::settings().getInt(JniStrings::toUtf8(env, key), missing);
}

// A player who has a card and has seen every tutorial: the game opens on the
// field. Written into the store setDirectories installed, before the launch.
JNIEXPORT void JNICALL PROBE(saveACard)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    testsupport::storeReturningPlayer();
    engine::Platform::settings().flush();
}

JNIEXPORT jlong JNICALL PROBE(installReceiver)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    registeredBefore = NativeCallBacker::registered();
    NativeCallBacker::setCallBackObj(&receiver);
    return NativeCallBacker::addressOf(&receiver);
}

JNIEXPORT void JNICALL PROBE(restoreReceiver)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    NativeCallBacker::clearCallBackObj(&receiver);
    if (registeredBefore) NativeCallBacker::setCallBackObj(registeredBefore);
}

JNIEXPORT jbyteArray JNICALL PROBE(takeEvents)(JNIEnv* env, jclass) {
    GameThreadGate::Scope scope;
    std::string taken;
    taken.swap(receiver.events);
    return bytesFor(env, taken);
}

JNIEXPORT void JNICALL PROBE(requestPrices)(JNIEnv* env, jclass, jbyteArray ids) {
    GameThreadGate::Scope scope;
    InAppPurchase::getPurchaseItemInfoListAsync(bytesOf(env, ids));
}

JNIEXPORT void JNICALL PROBE(startPurchase)(JNIEnv* env, jclass, jbyteArray id) {
    GameThreadGate::Scope scope;
    InAppPurchase::execInAppPurchase(bytesOf(env, id));
}

// As the dia store starts one: noted as pending, then asked of the host.
JNIEXPORT void JNICALL PROBE(startStorePurchase)(JNIEnv* env, jclass, jbyteArray id) {
    GameThreadGate::Scope scope;
    const std::string productId = bytesOf(env, id);
    StorePurchaseLedger::noteStarted(productId);
    InAppPurchase::execInAppPurchase(productId);
}

JNIEXPORT jboolean JNICALL PROBE(startPurchaseFromNativeThread)(JNIEnv* env, jclass, jbyteArray id) {
    const std::string productId = bytesOf(env, id);
    bool ran = false;
    std::thread native([&] {
        InAppPurchase::execInAppPurchase(productId);
        ran = true;
    });
    native.join();
    return ran ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL PROBE(drawWebView)(JNIEnv* env, jclass, jbyteArray url, jint slot, jfloat x, jfloat y,
                                          jfloat width, jfloat height) {
    GameThreadGate::Scope scope;
    webView = PelkaWebView::create();
    webView->drawWebView(bytesOf(env, url), slot, x, y, width, height);
}

JNIEXPORT void JNICALL PROBE(hideWebView)(JNIEnv*, jclass, jint hidden) {
    GameThreadGate::Scope scope;
    if (webView) webView->hiddenWebView(hidden);
}

JNIEXPORT void JNICALL PROBE(removeWebView)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    if (webView) webView->removeWebView();
}

JNIEXPORT jint JNICALL PROBE(webViewSlot)(JNIEnv*, jclass) { return webView ? webView->getSlot() : -2; }

JNIEXPORT jint JNICALL PROBE(webViewHidden)(JNIEnv*, jclass) { return webView ? webView->getHidden() : -2; }

JNIEXPORT void JNICALL PROBE(openUrl)(JNIEnv* env, jclass, jbyteArray url) {
    GameThreadGate::Scope scope;
    PelkaWebView::execOpenURL(bytesOf(env, url));
}

JNIEXPORT void JNICALL PROBE(post)(JNIEnv* env, jclass, jbyteArray text, jbyteArray picture, jbyteArray url) {
    GameThreadGate::Scope scope;
    PelkaTweet::execOpenSpecialTweet(bytesOf(env, text), bytesOf(env, picture), bytesOf(env, url));
}

}  // extern "C"

// The JVM test's view of the screen (class com.corvantine.VeluneCard.jvmhost.ScreenProbe):
// a touch handler ahead of every other that records what the host's touches
// became, and where the tab bar's buttons are drawn. Linked against libvelune;
// every call belongs on the game thread.
#include <jni.h>

#include <climits>
#include <cstdio>
#include <string>

#include "bridge/GameThreadGate.h"
#include "core/PelkaGlobalData.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/scene/Director.h"
#include "ui/LayoutInspector.h"
#include "ui/PelkaButtonListView.h"
#include "ui/RootScene.h"

namespace {

// Claims and swallows every touch: "phase id x y" per event, window pixels.
class TouchRecorder : public engine::TouchDelegate {
public:
    bool onTouchBegan(engine::Touch& touch) override {
        note("began", touch);
        return true;
    }
    void onTouchMoved(engine::Touch& touch) override { note("moved", touch); }
    void onTouchEnded(engine::Touch& touch) override { note("ended", touch); }
    void onTouchCancelled(engine::Touch& touch) override { note("cancelled", touch); }
    std::string events;

private:
    void note(const char* phase, const engine::Touch& touch) {
        char line[96];
        std::snprintf(line, sizeof line, "%s %d %.0f %.0f\n", phase, touch.id, touch.locationInView.x,
                      touch.locationInView.y);
        events += line;
    }
};

TouchRecorder recorder;

RootScene* rootScene() { return dynamic_cast<RootScene*>(PelkaGlobalData::sharedManager()->getRootScene()); }

jbyteArray bytesFor(JNIEnv* env, const std::string& text) {
    jbyteArray out = env->NewByteArray(static_cast<jsize>(text.size()));
    if (out) env->SetByteArrayRegion(out, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    return out;
}

}  // namespace

#define PROBE(name) Java_com_corvantine_VeluneCard_jvmhost_ScreenProbe_##name

extern "C" {

JNIEXPORT void JNICALL PROBE(installTouchRecorder)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    engine::Director::instance().touchDispatcher().addTargetedDelegate(&recorder, INT_MIN, true);
}

JNIEXPORT void JNICALL PROBE(removeTouchRecorder)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    engine::Director::instance().touchDispatcher().removeDelegate(&recorder);
}

JNIEXPORT jbyteArray JNICALL PROBE(takeTouches)(JNIEnv* env, jclass) {
    GameThreadGate::Scope scope;
    std::string taken;
    taken.swap(recorder.events);
    return bytesFor(env, taken);
}

// The middle of tab button `tag` (1 to 4) where it is drawn, window pixels
// from the top left; null without a tab bar.
JNIEXPORT jfloatArray JNICALL PROBE(tabButtonPixel)(JNIEnv* env, jclass, jint tag) {
    GameThreadGate::Scope scope;
    RootScene* root = rootScene();
    PelkaButtonListView* bar = root ? root->getTabBar() : nullptr;
    const engine::Node* button = bar ? bar->getButton(tag) : nullptr;
    if (!button) return nullptr;
    const engine::Vec2 pixel = LayoutInspector::tapPixelOf(button);
    const jfloat xy[2] = {pixel.x, pixel.y};
    jfloatArray out = env->NewFloatArray(2);
    if (out) env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

JNIEXPORT jint JNICALL PROBE(currentSceneNumber)(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    RootScene* root = rootScene();
    return root ? root->getCurrentSceneNumber() : -1;
}

}  // extern "C"

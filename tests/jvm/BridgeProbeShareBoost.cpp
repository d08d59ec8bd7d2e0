// The probe's view of the share boost poll, built when the game has it.
#include <jni.h>

#include "bridge/GameThreadGate.h"
#include "core/PelkaGlobalData.h"

extern "C" JNIEXPORT jint JNICALL Java_com_corvantine_VeluneCard_jvmhost_BridgeProbe_pollShareBoost(JNIEnv*, jclass) {
    GameThreadGate::Scope scope;
    return PelkaGlobalData::pollingShareBoost() ? 1 : 0;
}

/*
 * Keeps one non-owning pointer to the receiver of host events. The number that comes back from the
 * host is only compared with that pointer's address; the call itself goes through the stored
 * pointer.
 */
#include "bridge/NativeCallBacker.h"

#include "bridge/HostCalls.h"
#include "bridge/PelkaNativeCallBack.h"
#include "engine/base/Log.h"

namespace {
PelkaNativeCallBack*& receiver() {
    static PelkaNativeCallBack* r = nullptr;
    return r;
}
}  // namespace

std::int64_t NativeCallBacker::addressOf(const PelkaNativeCallBack* callBack) {
    // Sign-extended pointer value, as the host stores it in a 64-bit integer.
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(callBack));
}

void NativeCallBacker::setCallBackObj(PelkaNativeCallBack* callBack) {
    // Stored before the host is told, and kept even when the host refuses the call.
    receiver() = callBack;
    if (!HostCalls::current().setCallBackObj(addressOf(callBack))) engine::log("setCallBackObj_fail");
}

void NativeCallBacker::clearCallBackObj(PelkaNativeCallBack* callBack) {
    // Clearing a receiver that was already replaced changes nothing, so its successor stays
    // registered.
    if (receiver() == callBack) receiver() = nullptr;
}

PelkaNativeCallBack* NativeCallBacker::registered() { return receiver(); }

void NativeCallBacker::deliver(std::int64_t address, const std::string& name, const std::string& text, int value) {
    PelkaNativeCallBack* r = receiver();
    if (!r || addressOf(r) != address) {
        engine::log("native callback ignored: unknown receiver %lld for %s", static_cast<long long>(address),
                    name.c_str());
        return;
    }
    r->eventFromNative(name, text, value);
}

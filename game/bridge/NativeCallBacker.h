#pragma once
// Registration of the object that receives the host's events. The host
// only gets the object's address back as a number; an event is delivered
// only when that number is the address registered here, so a stale or
// forged number can never be called through.
#include <cstdint>
#include <string>

class PelkaNativeCallBack;

class NativeCallBacker {
public:
    // Registers the receiver and tells the host its address.
    static void setCallBackObj(PelkaNativeCallBack* callBack);
    // Forgets the receiver (it is going away); later events are ignored.
    static void clearCallBackObj(PelkaNativeCallBack* callBack);
    static PelkaNativeCallBack* registered();
    static std::int64_t addressOf(const PelkaNativeCallBack* callBack);

    // An event from the host for the receiver at `address` (game thread).
    static void deliver(std::int64_t address, const std::string& name, const std::string& text, int value);
};

#pragma once
// Receiver of the host's events: a category and an event joined by "_",
// a text and a number. Only the root scene implements it.
#include <string>

class PelkaNativeCallBack {
public:
    virtual ~PelkaNativeCallBack() = default;
    virtual void eventFromNative(const std::string& name, const std::string& text, int value) = 0;
};

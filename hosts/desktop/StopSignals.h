#pragma once
// SIGTERM and SIGINT ask the desktop program to stop: the frame loop ends at
// the next frame and the program closes as when its window is closed (the
// save is closed cleanly). A program still running 8 s after the signal, or
// signalled again, ends at once (_exit), whatever its game thread is doing.
// Installed before SDL starts, so SDL keeps its own handlers out and the
// window and the headless run stop the same way.
// One object at a time; the old handlers come back when it goes.
#include <signal.h>

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int received();

private:
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
    struct sigaction oldAlarm_ {};
};

#include "hosts/desktop/StopSignals.h"

#include <unistd.h>

namespace {

// volatile sig_atomic_t is what a handler may portably write.
volatile sig_atomic_t receivedSignal = 0;

// How long the program has to close by itself once asked.
constexpr unsigned kGraceSeconds = 8;

// The first signal asks the frame loop to stop and arms an alarm: a program
// that has not ended when it rings (its game thread is stuck somewhere) ends
// then, and so does one that gets a second signal. Every write of progress is
// already committed, so ending there loses nothing.
extern "C" void onStopSignal(int signal) {
    if (receivedSignal != 0) ::_exit(128 + receivedSignal);
    receivedSignal = signal;
    ::alarm(kGraceSeconds);
}

extern "C" void onGraceOver(int) { ::_exit(128 + (receivedSignal != 0 ? receivedSignal : SIGALRM)); }

}  // namespace

StopSignals::StopSignals() {
    receivedSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &oldTerm_);
    sigaction(SIGINT, &action, &oldInt_);
    struct sigaction grace {};
    grace.sa_handler = onGraceOver;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, &oldAlarm_);
}

StopSignals::~StopSignals() {
    ::alarm(0);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGALRM, &oldAlarm_, nullptr);
}

int StopSignals::received() { return receivedSignal; }

/*
 * Keeps the last SIGTERM or SIGINT in one process-wide flag that received() reads.
 */
#include "hosts/desktop/StopSignals.h"

namespace {

// volatile sig_atomic_t is what a handler may portably write.
volatile sig_atomic_t receivedSignal = 0;

extern "C" void onStopSignal(int signal) { receivedSignal = signal; }

}  // namespace

StopSignals::StopSignals() {
    // Forgets a signal left by an earlier object.
    receivedSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &oldTerm_);
    sigaction(SIGINT, &action, &oldInt_);
}

StopSignals::~StopSignals() {
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
}

int StopSignals::received() { return receivedSignal; }

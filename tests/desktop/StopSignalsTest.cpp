// SIGTERM ends the program whatever its game thread is doing: a child that
// never looks at the stop request again still ends a few seconds after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "hosts/desktop/StopSignals.h"

namespace {

// Forks a child that installs the handlers, says so through a pipe, and then
// waits without ever asking whether it should stop; returns its wait status.
int statusOfAStuckChildSignalled(int times) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        StopSignals signals;
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        for (;;) ::pause();  // stuck: the stop request is never looked at
    }
    char byte = 0;
    if (::read(ready[0], &byte, 1) != 1) return -1;
    ::close(ready[0]);
    ::close(ready[1]);
    for (int i = 0; i < times; ++i) {
        ::kill(child, SIGTERM);
        // Signals of one kind do not queue: the second is sent once the first was taken.
        if (i + 1 < times) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    int status = 0;
    // Far longer than the grace: a child still running then is killed, and fails the test.
    for (int waited = 0; waited < 400; ++waited) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -2;
}

TEST(StopSignals, AStuckProgramEndsAfterTheGraceOrAtASecondSignal) {
    for (int times : {1, 2}) {
        SCOPED_TRACE(times == 1 ? "one SIGTERM" : "two SIGTERMs");
        const int status = statusOfAStuckChildSignalled(times);
        ASSERT_GE(status, 0) << "the child did not end";
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    }
}

}  // namespace

#pragma once
// Runs the built velune-card program with arguments and collects its exit
// code and output (scenario tests).
#include <functional>
#include <string>
#include <vector>

namespace desktop_test {

struct ProgramResult {
    int exitCode = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

// `environment`: extra NAME=VALUE entries on top of this process's environment.
// `whileRunning`, when given, is called with the program's process id right
// after it started (to signal it, for example); the run is waited for after.
ProgramResult runProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         const std::function<void(int processId)>& whileRunning = {});

}  // namespace desktop_test

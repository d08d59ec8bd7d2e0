#pragma once
// Runs the built velune-card program with arguments and collects its exit
// code and output (scenario tests).
#include <string>
#include <vector>

namespace desktop_test {

struct ProgramResult {
    int exitCode = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

// `environment`: extra NAME=VALUE entries on top of this process's environment.
ProgramResult runProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

}  // namespace desktop_test

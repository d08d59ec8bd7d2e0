/*
 * Starts the program as a child process, waits for it and returns its exit code with everything it
 * wrote. Output goes to two files in a fresh temporary directory and is read after the child ends,
 * so no pipe can fill up and block it.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace desktop_test {
namespace {

// A file that can't be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         const std::function<void(int processId)>& whileRunning) {
    ProgramResult result;
    std::string pattern = (std::filesystem::temp_directory_path() / "velune-run-XXXXXX").string();
    // Fills in the X's in place, so from here on the pattern is the directory's real path.
    if (!::mkdtemp(pattern.data())) return result;
    const std::string outPath = pattern + "/out", errPath = pattern + "/err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

#ifdef VELUNE_CARD_LAUNCHER
    // The launcher becomes the started process, so the callback gets its process id.
    std::vector<std::string> argStrings{VELUNE_CARD_LAUNCHER, VELUNE_CARD_PROGRAM};
#else
    std::vector<std::string> argStrings{VELUNE_CARD_PROGRAM};
#endif
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers refer into argStrings, which must not change until the spawn.
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    // This process's environment, with the given entries replacing theirs.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
    std::vector<std::string> envStrings = environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // Names are compared with their '=', so "HOME=" does not match "HOMEPAGE=".
        for (const auto& given : environment) replaced = replaced || nameOf(given) == nameOf(entry);
        if (!replaced) envStrings.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        // Runs before the wait: an unreaped child keeps its process id, so signalling it can't hit
        // another process.
        if (whileRunning) whileRunning(pid);
        int status = 0;
        // A signal to this process may interrupt the wait, which then starts again.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal leaves the exit code at -1.
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    // With an error code, a failed removal does not throw and lose the result.
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return result;
}

}  // namespace desktop_test

/*
 * Starts a program with posix_spawnp, clearing the signal mask and resetting signal actions in the
 * child, and reports failure as -1.
 */
#include "platform/child_process.h"

#include <signal.h>
#include <spawn.h>

#include <cstring>

#include "platform/debug.h"
#include "platform/text.h"

extern char** environ;

pid_t StartChildProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) {
        return -1;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // posix_spawnp takes non-const pointers; the strings of argv outlive the call, and the
        // list ends with a null entry.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);  // cannot be changed
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns the error number instead of setting errno, hence strerror(error).
    if (error != 0) {
        DebugLine(L"platform: cannot start " + Utf8ToWide(argv[0]) + L": " + Utf8ToWide(std::strerror(error)));
        return -1;
    }
    return pid;
}

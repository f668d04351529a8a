#pragma once
// Starting other programs. The program blocks SIGINT, SIGTERM and SIGUSR1 on every thread for its
// signal watcher, and a child would keep that mask (and any ignored signal) across exec: a child
// started here begins with no signal blocked and every signal at its default action.
#include <sys/types.h>

#include <string>
#include <vector>

// Starts argv[0] (looked up in PATH when it has no '/') with argv and this process's environment.
// Returns the child's process id, or -1 with a debug line when it cannot be started. The caller
// reaps the child (waitpid).
pid_t StartChildProcess(const std::vector<std::string>& argv);

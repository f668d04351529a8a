#pragma once
// Runs px300ctl as a script would: the words after the program name (shell syntax), with environment
// assignments before it, and returns standard output and the exit status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct CtlRun {
    std::string out;
    int status;
};

inline CtlRun RunCtl(const std::string& environment, const std::string& args) {
    const std::string command =
        environment + " " PX300_BINARY_DIR "/tools/px300ctl/px300ctl " + args + " 2>/dev/null";
    CtlRun run{{}, -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) {
        run.out.append(buf.data(), n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

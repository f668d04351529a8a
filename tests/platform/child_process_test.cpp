// A child started while the program blocks its watcher's signals must not inherit that mask, nor
// an ignored signal: it starts as if from a shell.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/child_process.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {
// The hexadecimal mask of a "SigBlk:"/"SigIgn:" line of a /proc status text.
unsigned long long Mask(const std::string& status, const std::string& key) {
    const size_t at = status.find(key + ":");
    return at == std::string::npos ? ~0ull : std::stoull(status.substr(at + key.size() + 1), nullptr, 16);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

unsigned long long Bit(int signal) {
    return 1ull << (signal - 1);
}

pid_t PlainSpawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0 ? pid : -1;
}

// What a child started by start sees of its signals, while this thread blocks the watcher's
// signals and the process ignores SIGUSR2.
std::string ChildSignals(const std::function<pid_t(const std::vector<std::string>&)>& start,
                         std::string& parentStatus) {
    TempDir dir;
    const std::string out = dir.Str() + "/status";
    sigset_t watched;
    sigset_t old;
    sigemptyset(&watched);
    for (int s : {SIGINT, SIGTERM, SIGUSR1}) {
        sigaddset(&watched, s);
    }
    pthread_sigmask(SIG_BLOCK, &watched, &old);
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGUSR2, &ignore, &before);
    parentStatus = ReadFile("/proc/thread-self/status");
    const pid_t child = start({"cp", "/proc/self/status", out});  // a shell would clear its mask
    sigaction(SIGUSR2, &before, nullptr);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    int status = -1;
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return ReadFile(out);
}

TEST(ChildProcess, StartsWithNoSignalBlockedAndNoneIgnored) {
    const unsigned long long watched = Bit(SIGINT) | Bit(SIGTERM) | Bit(SIGUSR1);
    std::string parent;
    const std::string child = ChildSignals(StartChildProcess, parent);
    ASSERT_FALSE(child.empty());
    EXPECT_EQ(Mask(parent, "SigBlk") & watched, watched) << parent;
    EXPECT_EQ(Mask(child, "SigBlk"), 0u) << child;
    EXPECT_EQ(Mask(child, "SigIgn") & Bit(SIGUSR2), 0u) << child;

    // What the check catches: a plain start hands the mask and the ignored signal on.
    const std::string inherited = ChildSignals(PlainSpawn, parent);
    ASSERT_FALSE(inherited.empty());
    EXPECT_EQ(Mask(inherited, "SigBlk") & watched, watched) << inherited;
    EXPECT_NE(Mask(inherited, "SigIgn") & Bit(SIGUSR2), 0u) << inherited;
}

TEST(ChildProcess, AProgramThatCannotStartGivesMinusOne) {
    EXPECT_EQ(StartChildProcess({}), -1);
    EXPECT_EQ(StartChildProcess({"/nonexistent/px300-no-such-program"}), -1);
}
}  // namespace

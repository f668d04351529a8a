// px300ctl listen against the endpoint px300 broadcasts through, run in this process: it waits for
// the program, prints each broadcast as one line, follows a restart and ends cleanly on a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/app_identity.h"
#include "platform/local_broadcast.h"
#include "platform/local_endpoint.h"
#include "platform/local_follower.h"
#include "platform/tick.h"
#include "tests/support/temp_dir.h"

namespace {
const wchar_t kLightsMessage[] = L"{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
const std::string kLights = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ListenTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_listen > 0) {
            kill(m_listen, SIGKILL);
            waitpid(m_listen, nullptr, 0);
        }
    }

    // Starts px300ctl listen with the test folder as its runtime folder; returns once it has its
    // signals blocked, so a signal from now on ends it the way it means to end.
    void StartListen() {
        m_listen = fork();
        if (m_listen == 0) {
            setenv("XDG_RUNTIME_DIR", m_dir.Str().c_str(), 1);
            if (freopen(m_out.c_str(), "w", stdout) == nullptr) {
                _exit(127);
            }
            execl(PX300_BINARY_DIR "/tools/px300ctl/px300ctl", "px300ctl", "listen", nullptr);
            _exit(127);
        }
        const std::string status = "/proc/" + std::to_string(m_listen) + "/status";
        const unsigned long long both = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
        for (int i = 0; i < 1000; ++i) {
            const std::string text = ReadFile(status);
            const size_t at = text.find("SigBlk:");
            if (at != std::string::npos && (std::stoull(text.substr(at + 7), nullptr, 16) & both) == both) {
                return;
            }
            SleepMs(10);
        }
        ADD_FAILURE() << "px300ctl listen did not start";
    }

    // Waits until the output is exactly expected.
    bool OutputBecomes(const std::string& expected) {
        for (int i = 0; i < 1000 && ReadFile(m_out) != expected; ++i) {
            SleepMs(10);
        }
        return ReadFile(m_out) == expected;
    }

    // The exit status after signal, -1 when it did not exit normally.
    int EndListen(int signal) {
        kill(m_listen, signal);
        int status = 0;
        const pid_t ended = waitpid(m_listen, &status, 0);
        m_listen = -1;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir m_dir;  // the runtime folder: ours, mode 0700
    std::string m_out = m_dir.Str() + "/listen.txt";
    std::string m_path = LocalEndpointPath(kAppIdentity, m_dir.Str());
    pid_t m_listen = -1;
};

TEST_F(ListenTest, PrintsEachBroadcastAndFollowsTheProgramAcrossARestart) {
    StartListen();  // before the program runs
    const uint32_t lights = RegisterWindowMessage(kLightsMessage);
    EXPECT_FALSE(BroadcastMessage(lights, 1, 1)) << "no endpoint runs: nobody can hear it";
    auto program = std::make_unique<CLocalEndpoint>();
    ASSERT_TRUE(program->Start(m_path, [](const LocalFrame&) {}));
    // Sent as the window initialises, most likely before listen connects: it still gets it.
    ASSERT_TRUE(BroadcastMessage(lights, 1, 1));
    std::string expected = kLights + " 1 1\n";
    EXPECT_TRUE(OutputBecomes(expected)) << ReadFile(m_out);
    ASSERT_TRUE(BroadcastMessage(lights, 1, 0));
    ASSERT_TRUE(BroadcastMessage(3090, 5, -3));  // a plain message goes by number
    expected += kLights + " 1 0\n3090 5 -3\n";
    EXPECT_TRUE(OutputBecomes(expected)) << ReadFile(m_out);

    program.reset();  // px300 ends and starts again
    program = std::make_unique<CLocalEndpoint>();
    ASSERT_TRUE(program->Start(m_path, [](const LocalFrame&) {}));
    ASSERT_TRUE(BroadcastMessage(lights, 1, 1));
    expected += kLights + " 1 1\n";
    EXPECT_TRUE(OutputBecomes(expected)) << ReadFile(m_out);
    EXPECT_EQ(EndListen(SIGTERM), 0);
}

TEST_F(ListenTest, AProgramThatStartsIsFollowedWithoutWaitingForARetry) {
    StartListen();
    SleepMs(100);  // it has found nobody and waits
    const uint64_t start = GetTickCount64();
    CLocalEndpoint program;
    ASSERT_TRUE(program.Start(m_path, [](const LocalFrame&) {}));
    ASSERT_TRUE(BroadcastMessage(RegisterWindowMessage(kLightsMessage), 1, 1));
    EXPECT_TRUE(OutputBecomes(kLights + " 1 1\n")) << ReadFile(m_out);
    // The endpoint's socket file appearing wakes it: no retry period passes first.
    EXPECT_LT(GetTickCount64() - start, static_cast<uint64_t>(kFollowRetryMs) / 2);
    EXPECT_EQ(EndListen(SIGTERM), 0);
}

TEST_F(ListenTest, AnInterruptEndsItWhileItWaitsForTheProgram) {
    StartListen();
    EXPECT_EQ(EndListen(SIGINT), 0);
    EXPECT_EQ(ReadFile(m_out), "");
}
}  // namespace

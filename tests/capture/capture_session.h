#pragma once
// px300-capture against a stand-in for px300's endpoint: a private runtime folder, an endpoint at
// px300's path in it that records the capture program's hello and frames, and ways to run the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app_identity.h"
#include "platform/capture_protocol.h"
#include "platform/child_process.h"
#include "platform/event.h"
#include "platform/local_endpoint.h"
#include "tests/capture/px300_bands.h"
#include "tests/support/temp_dir.h"
#include "tools/capture/spectrum.h"
#include "tools/capture/wav_file.h"

class CaptureSession : public ::testing::Test {
protected:
    void SetUp() override {
        chmod(m_dir.Str().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", m_dir.Str().c_str(), 1);
    }
    void TearDown() override { m_endpoint.Stop(); }

    // Starts the stand-in endpoint where px300's would be.
    void StartEndpoint() {
        ASSERT_TRUE(m_endpoint.Start(LocalEndpointPath(kAppIdentity, m_dir.Str()), [this](const LocalFrame& f) {
            std::lock_guard lock(m_mutex);
            if (f.name == CaptureHelloName()) {
                m_connection = f.connection;
                m_hello.Set();
            } else if (f.number == kCopyDataNumber && f.lParam == kCopySpectrum && f.payload.size() == kSpectrumBytes) {
                SpectrumFrame frame;
                for (size_t i = 0; i < kFrameValues; ++i) {
                    const uint8_t* p = f.payload.data() + 4 * i;
                    frame[i] = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
                }
                m_frames.push_back(frame);
            } else if (f.number == kCopyDataNumber && f.lParam == kCopyColours) {
                ++m_colourFrames;
            }
        }));
    }
    std::vector<SpectrumFrame> Frames() {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    size_t ColourFrames() {
        std::lock_guard lock(m_mutex);
        return m_colourFrames;
    }
    // Sends the capture program what px300 sends it.
    bool SendToCapture(const LocalFrame& frame) {
        std::lock_guard lock(m_mutex);
        return m_endpoint.Reply(m_connection, frame);
    }
    std::string WriteWav(const std::string& name, int rate, const std::vector<float>& samples) {
        const std::string path = m_dir.Str() + "/" + name;
        const std::vector<uint8_t> bytes = MakeWav16(rate, samples);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    // Runs px300-capture with arguments to its end; its exit status, stderr in errorText.
    int RunCapture(const std::string& arguments, std::string& errorText) {
        const std::string errors = m_dir.Str() + "/stderr.txt";
        const int status = std::system((std::string(PX300_CAPTURE_PROGRAM) + " " + arguments + " 2>" + errors).c_str());
        std::ifstream in(errors);
        errorText.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits up to timeoutMs for a child to end; its exit status, or -1 (then it is killed).
    static int WaitExit(pid_t pid, int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    TempDir m_dir;
    CLocalEndpoint m_endpoint;
    std::mutex m_mutex;
    std::vector<SpectrumFrame> m_frames;
    size_t m_colourFrames = 0;
    uint64_t m_connection = 0;
    CEvent m_hello{true, false};
};

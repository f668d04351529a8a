// px300 and px300-capture end to end: a keyboard entering light mode 29 starts the capture program, its
// spectrum frames of a rising tone drive the keyboard's sound display on the virtual keyboard, and
// leaving the mode ends the program through its end messages.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "devices/keyboard/keyboard_effects.h"
#include "platform/capture_protocol.h"
#include "platform/debug.h"
#include "platform/local_endpoint.h"
#include "tests/capture/band_watching_window.h"
#include "tests/capture/tone.h"
#include "tests/shell/main_window_fixture.h"
#include "tools/capture/wav_file.h"
#include "ui/local_bridge.h"
#include "ui/messages.h"

namespace {
constexpr int kRate = 48000;

class CaptureLink : public MainWindowOnVirtual {
protected:
    std::unique_ptr<CMainWnd> MakeWindow() override {
        return std::make_unique<BandWatchingWindow>(m_language, RegisterAppMessages());
    }
    void TearDown() override {
        m_bridge.reset();
        MainWindowOnVirtual::TearDown();
        unsetenv("PX300_CAPTURE");
    }
    // The lit column of the keyboard as the virtual keyboard shows it: the brightness-weighted mean
    // column of the grid, or -1 when nothing is lit.
    double LitColumn() {
        std::istringstream dump(m_server->Control("dump keyboard light"));
        std::vector<int> bytes;
        for (unsigned b; dump >> std::hex >> b;) {
            bytes.push_back(static_cast<int>(b));
        }
        double weighted = 0, total = 0;
        for (size_t row = 0; row < kKeyboardGrid.size(); ++row) {
            for (size_t column = 0; column < kKeyboardGrid[row].size(); ++column) {
                const size_t key = kKeyboardGrid[row][column];
                if (3 * key + 2 < bytes.size()) {
                    const int light = bytes[3 * key] + bytes[3 * key + 1] + bytes[3 * key + 2];
                    weighted += static_cast<double>(light) * column;
                    total += light;
                }
            }
        }
        return total > 100 ? weighted / total : -1;
    }

    TempDir m_runtime;
    std::unique_ptr<CLocalMessageBridge> m_bridge;
};

TEST_F(CaptureLink, ARisingToneMovesTheLitColumnOfTheSoundDisplay) {
    chmod(m_runtime.Str().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", m_runtime.Str().c_str(), 1);
    // px300 starts this in place of its capture program: the real one, reading a 6 s sweep in real time.
    const std::string sweep = m_runtime.Str() + "/sweep.wav";
    const std::vector<uint8_t> wav = MakeWav16(kRate, Sweep(150, 7000, 6.0, kRate, 0.7));
    std::ofstream(sweep, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
    const std::string script = m_runtime.Str() + "/capture.sh";
    const std::string pidFile = m_runtime.Str() + "/capture.pid";
    std::ofstream(script) << "#!/bin/sh\necho $$ > " << pidFile << "\nexec " << PX300_CAPTURE_PROGRAM
                          << " --input " << sweep << "\n";
    chmod(script.c_str(), 0755);
    setenv("PX300_CAPTURE", script.c_str(), 1);

    CDebugCapture debug;
    Start({"keyboard"});
    m_bridge = std::make_unique<CLocalMessageBridge>(*m_window);
    m_window->AttachCaptureProgram(*m_bridge);
    ASSERT_TRUE(m_bridge->Start(LocalEndpointPath(kAppIdentity, m_runtime.Str())));
    ASSERT_TRUE(WaitFor([&] { return Shown(kKeyboardRow); }));
    CZanithUSBDevice* keyboard = Device(kKeyboardRow);
    ASSERT_TRUE(WaitFor([&] { return keyboard->InfoBlock()[2] == DEVICE_KEYBOARD; }));
    // Pattern 0 (a bar per column) in white on black, at full brightness.
    const uint32_t display[3] = {0, 0xFF | 0xFF << 8 | 0xFF << 16, 0};
    keyboard->SetAudioLight(display);
    keyboard->SetLightSettings(29 | 4 << 8, 0, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return debug.Count(L"capture: the capture program") > 0; }, 5000)) << "connected";

    std::vector<double> columns;
    const uint64_t end = GetTickCount64() + 6500;
    while (GetTickCount64() < end) {
        WaitFor([] { return false; }, 50);
        if (const double column = LitColumn(); column >= 0) {
            columns.push_back(column);
        }
    }
    ASSERT_GE(columns.size(), 30u);
    // The median lit column of each sixth of the sweep rises from the left of the keyboard to its right.
    std::vector<double> medians;
    for (size_t part = 0; part < 6; ++part) {
        std::vector<double> slice(columns.begin() + part * columns.size() / 6, columns.begin() + (part + 1) * columns.size() / 6);
        std::nth_element(slice.begin(), slice.begin() + slice.size() / 2, slice.end());
        medians.push_back(slice[slice.size() / 2]);
    }
    for (size_t part = 1; part < medians.size(); ++part) {
        EXPECT_GT(medians[part], medians[part - 1] - 0.5) << "sixth " << part;
    }
    EXPECT_GT(medians.back() - medians.front(), 8.0);

    // Leaving the sound modes ends the program by its end messages (no signal needed).
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    keyboard->SetLightSettings(0 | 4 << 8, 0, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return debug.Count(L"the capture program left") == 1 && kill(pid, 0) == -1; }, 3000));
    EXPECT_EQ(debug.Count(L"; SIGTERM"), 0u);
}
}  // namespace

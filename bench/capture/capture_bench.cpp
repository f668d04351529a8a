// px300-capture's cost and speed, against a PulseAudio server of the bench's own (a null sink as the
// default output):
// - CPU of px300-capture recording the monitor for 10 s while a tone plays, as a share of one core;
// - the time from a sound to the keyboard's light: tone onsets played into the sink, px300 (the main
//   window over a virtual keyboard in light mode 29) running px300-capture as it does, and the moment
//   the tone's column lights on the virtual keyboard; also the moment px300 has the tone in its bands.
//   At 30 and at 90 frames a second (the default), since px300 hands every third frame's bands to the
//   keyboard.
// Prints the figures; skips what the machine cannot do (no pulseaudio).
#include <pulse/simple.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <thread>

#include "config/registry_store.h"
#include "devices/keyboard/keyboard_effects.h"
#include "platform/app_identity.h"
#include "platform/capture_protocol.h"
#include "platform/child_process.h"
#include "platform/local_endpoint.h"
#include "platform/text.h"
#include "platform/tick.h"
#include "shell/language.h"
#include "shell/startup.h"
#include "tests/capture/pulse_server.h"
#include "devices/usb_device.h"
#include "tests/capture/band_watching_window.h"
#include "tests/capture/tone.h"
#include "tests/support/temp_dir.h"
#include "tools/capture/wav_file.h"
#include "tools/virtual/virtual_server.h"
#include "ui/application.h"
#include "ui/local_bridge.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;
constexpr double kToneHz = 1000.0;  // band and keyboard column 13
constexpr size_t kToneColumn = 13;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void CpuWhileRecording(const std::string& runtime, const std::string& rate) {
    std::atomic<int> frames{0};
    CLocalEndpoint endpoint;
    uint64_t connection = 0;
    endpoint.Start(LocalEndpointPath(kAppIdentity, runtime), [&](const LocalFrame& f) {
        if (f.name == CaptureHelloName()) {
            connection = f.connection;
        } else if (f.lParam == kCopySpectrum) {
            ++frames;
        }
    });
    const pid_t pid = StartChildProcess({PX300_CAPTURE_PROGRAM, "--rate", rate});
    const pid_t player = StartChildProcess({"sh", "-c", "sleep 2; paplay " + runtime + "/long.wav"});
    std::this_thread::sleep_for(std::chrono::seconds(12));
    endpoint.Reply(connection, LocalFrame{kCaptureMessageName, 0, kCaptureEndFirst, 0, {}});
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    kill(player, SIGTERM);
    waitpid(player, nullptr, 0);
    const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                       usage.ru_stime.tv_usec / 1e6;
    std::printf("px300-capture --rate %s recording 12 s (a tone playing for 10 s): %d frames, %.2f s CPU = %.2f %% "
                "of one core\n", rate.c_str(), frames.load(), cpu, 100.0 * cpu / 12.0);
}

// Plays silence with tone bursts into the default sink through a low-latency stream; onsets[i] is when
// burst i reaches the sink (written, plus the stream's latency then).
class BurstPlayer {
public:
    void Play(int bursts, std::vector<Clock::time_point>& onsets) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = 480 * sizeof(float);  // 10 ms
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        int error = 0;
        pa_simple* s = pa_simple_new(nullptr, "capture_bench", PA_STREAM_PLAYBACK, nullptr, "bursts", &spec, nullptr, &attr, &error);
        if (s == nullptr) {
            return;
        }
        std::vector<float> chunk(480);
        size_t sample = 0;
        for (int burst = 0; burst < bursts; ++burst) {
            for (int c = 0; c < 150; ++c) {  // 1.5 s: 300 ms of tone, then silence
                const bool tone = c < 30;
                for (float& x : chunk) {
                    x = tone ? static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * kToneHz * sample / kRate)) : 0.0f;
                    ++sample;
                }
                if (c == 0) {
                    const pa_usec_t latency = pa_simple_get_latency(s, &error);
                    onsets.push_back(Clock::now() + std::chrono::microseconds(latency));
                }
                pa_simple_write(s, chunk.data(), chunk.size() * sizeof(float), &error);
            }
        }
        pa_simple_drain(s, &error);
        pa_simple_free(s);
    }
};

class LatencyBench {
public:
    explicit LatencyBench(const std::string& runtime) : m_runtime(runtime) {}

    void Run(const std::string& label, const std::string& captureCommand) {
        TempDir virtualDir, sysfs, config, data;
        setenv("PX300_PROGRAM_DIR", PX300_SOURCE_DIR, 1);
        setenv("PX300_VIRTUAL_DIR", virtualDir.Str().c_str(), 1);
        setenv("XDG_DATA_HOME", data.Str().c_str(), 1);
        setenv("PX300_CAPTURE", captureCommand.c_str(), 1);
        CVirtualServer server(CVirtualServer::Options{virtualDir.Str(), "", 0});
        server.Add("keyboard");
        server.Start();
        SetupResources();
        CRegistryStore store{(config.Path() / "registry.json").wstring()};
        store.CreateKey(AppRegistryKey());
        CLanguageSettings language{store, Utf8ToWide(PX300_SOURCE_DIR) + L"/DefaultData/Language.config"};
        BandWatchingWindow window(language, RegisterAppMessages());
        CLocalMessageBridge bridge(window);
        window.AttachCaptureProgram(bridge);
        bridge.Start(LocalEndpointPath(kAppIdentity, m_runtime));
        window.Create(nullptr, kAppIdentity, UiSize{800, 572});
        window.ShowWindow(true);
        CZanithUSBDevice* keyboard = nullptr;
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < until && (keyboard == nullptr || keyboard->InfoBlock()[2] != DEVICE_KEYBOARD)) {
            CUiApplication::DoEvents(10);
            auto keyboards = window.DeviceList(LIST_KEYBOARDS);
            keyboard = keyboards.empty() ? nullptr : keyboards.front();
        }
        if (keyboard == nullptr || keyboard->InfoBlock()[2] != DEVICE_KEYBOARD) {
            std::printf("%s: the virtual keyboard did not come up\n", label.c_str());
            return;
        }
        const uint32_t display[3] = {0, 0xFF | 0xFF << 8 | 0xFF << 16, 0};
        keyboard->SetAudioLight(display);
        keyboard->SetLightSettings(29 | 4 << 8, 0, 0, 0);
        // Frames flow once the program runs and the idle sink has started its monitor.
        std::atomic<int> frames{0};
        std::vector<Clock::time_point> bandLoud;  // each time the tone's band rose above 500
        bool loud = false;
        window.onFrame = [&](const std::array<int32_t, kSpectrumBandCount>& bands) {
            ++frames;
            if (bands[kToneColumn] > 500 && !loud) {
                bandLoud.push_back(Clock::now());
            }
            loud = bands[kToneColumn] > 500;
        };
        const auto ready = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < ready && frames < 30) {
            CUiApplication::DoEvents(10);
        }
        std::vector<Clock::time_point> onsets;
        constexpr int kBursts = 8;
        std::thread player([&] { BurstPlayer().Play(kBursts, onsets); });
        std::vector<double> toBands, toKeyboard;
        Clock::time_point lastLit{};
        const auto end = Clock::now() + std::chrono::milliseconds(kBursts * 1500 + 3000);
        while (Clock::now() < end) {
            CUiApplication::DoEvents(1);
            const bool lit = ColumnLit(server);
            if (lit && lastLit == Clock::time_point{}) {
                lastLit = Clock::now();
            }
            // The burst that lit it is the latest onset before; each burst counts once.
            if (!lit && lastLit != Clock::time_point{} && Clock::now() - lastLit > std::chrono::milliseconds(600)) {
                lastLit = {};
            }
            if (lastLit != Clock::time_point{} && toKeyboard.size() < onsets.size()) {
                const Clock::time_point onset = onsets[toKeyboard.size()];
                if (lastLit > onset) {
                    toKeyboard.push_back(Ms(lastLit - onset));
                    const auto rise = std::find_if(bandLoud.begin(), bandLoud.end(), [&](auto t) { return t > onset; });
                    toBands.push_back(rise != bandLoud.end() ? Ms(*rise - onset) : -1);
                }
            }
        }
        player.join();
        keyboard->SetLightSettings(0 | 4 << 8, 0, 0, 0);
        for (int i = 0; i < 100; ++i) {
            CUiApplication::DoEvents(10);
        }
        window.Close(0);
        std::sort(toKeyboard.begin(), toKeyboard.end());
        std::sort(toBands.begin(), toBands.end());
        if (toKeyboard.empty()) {
            std::printf("%s: no burst reached the keyboard\n", label.c_str());
            return;
        }
        std::printf("%s: %zu bursts; sound -> px300's bands median %.0f ms (max %.0f); sound -> the keyboard's "
                    "light median %.0f ms (min %.0f, max %.0f)\n",
                    label.c_str(), toKeyboard.size(), toBands[toBands.size() / 2], toBands.back(),
                    toKeyboard[toKeyboard.size() / 2], toKeyboard.front(), toKeyboard.back());
    }

private:
    // Whether a key of the tone's column shows light on the virtual keyboard.
    static bool ColumnLit(CVirtualServer& server) {
        std::istringstream dump(server.Control("dump keyboard light"));
        std::vector<int> bytes;
        for (unsigned b; dump >> std::hex >> b;) {
            bytes.push_back(static_cast<int>(b));
        }
        for (const auto& row : kKeyboardGrid) {
            const size_t key = row[kToneColumn];
            if (3 * key < bytes.size() && bytes[3 * key] > 100) {
                return true;
            }
        }
        return false;
    }

    std::string m_runtime;
};
}  // namespace

int main(int argc, char** argv) {
    CUiApplication app(argc, argv);
    TempDir runtime;
    chmod(runtime.Str().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.Str().c_str(), 1);
    PulseServer pulse(runtime.Str());
    if (!pulse.Ready()) {
        std::printf("capture_bench: no PulseAudio server can start here (package pulseaudio); nothing measured\n");
        return 0;
    }
    const std::vector<uint8_t> wav = MakeWav16(kRate, Tone(kToneHz, 10.0, kRate));
    std::ofstream(runtime.Str() + "/long.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
    CpuWhileRecording(runtime.Str(), "30");
    CpuWhileRecording(runtime.Str(), "90");
    LatencyBench latency(runtime.Str());
    for (const char* rate : {"30", "90"}) {
        const std::string script = runtime.Str() + "/capture" + rate + ".sh";
        std::ofstream(script) << "#!/bin/sh\nexec " << PX300_CAPTURE_PROGRAM << " --rate " << rate << "\n";
        chmod(script.c_str(), 0755);
        latency.Run(std::string(rate) + " frames a second", script);
    }
    return 0;
}

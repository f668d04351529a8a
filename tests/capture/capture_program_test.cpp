// px300-capture as a program: what it says without px300, a sound server or a readable file, the frames
// it sends from a file and from a real PulseAudio server, and how px300 ends it.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/capture/capture_session.h"
#include "tests/capture/pulse_server.h"
#include "tests/capture/tone.h"

namespace {
constexpr int kRate = 48000;

TEST_F(CaptureSession, WithoutPx300OrWithBadInputItSaysWhyAndFails) {
    std::string error;
    const std::string tone = WriteWav("tone.wav", kRate, Tone(1000, 0.2, kRate));
    EXPECT_EQ(RunCapture("--input " + tone + " --fast", error), 1);
    EXPECT_NE(error.find("px300 is not running"), std::string::npos) << error;
    StartEndpoint();
    EXPECT_EQ(RunCapture("--input " + m_dir.Str() + "/missing.wav", error), 1);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    for (const char* bad : {"--fast", "--rate 14", "--rate x", "--input", "--loud"}) {
        EXPECT_EQ(RunCapture(bad, error), 2) << bad;
        EXPECT_NE(error.find("usage"), std::string::npos) << bad;
    }
}

TEST_F(CaptureSession, WithoutASoundServerItSaysSoOnceAndFails) {
    StartEndpoint();
    setenv("PULSE_SERVER", ("unix:" + m_dir.Str() + "/no-server").c_str(), 1);
    std::string error;
    EXPECT_EQ(RunCapture("", error), 1);
    unsetenv("PULSE_SERVER");
    const size_t said = error.find("no sound server");
    ASSERT_NE(said, std::string::npos) << error;
    EXPECT_EQ(error.find("no sound server", said + 1), std::string::npos) << error;
}

TEST_F(CaptureSession, AFileGivesThirtyFramesASecondWithTheToneInItsBand) {
    StartEndpoint();
    const std::string tone = WriteWav("tone.wav", kRate, Tone(1000, 2.0, kRate));
    std::string error;
    ASSERT_EQ(RunCapture("--input " + tone + " --fast --rate 30", error), 0) << error;
    const std::vector<SpectrumFrame> frames = Frames();
    EXPECT_EQ(frames.size(), 60u);
    EXPECT_EQ(ColourFrames(), 60u);
    const Px300BandValues bands = Px300Bands(frames, 0, frames.size());
    EXPECT_EQ(LoudestOf(bands), 13);
    EXPECT_GT(bands[13], 1000u);
}

TEST_F(CaptureSession, Px300EndsItWithItsEndMessageOrByGoingAway) {
    const std::string tone = WriteWav("long.wav", kRate, Tone(440, 30.0, kRate));
    for (const bool byMessage : {true, false}) {
        StartEndpoint();
        m_hello.Reset();
        const pid_t pid = StartChildProcess({PX300_CAPTURE_PROGRAM, "--input", tone});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(m_hello.Wait(5000));
        if (byMessage) {
            ASSERT_TRUE(SendToCapture(LocalFrame{kCaptureMessageName, 0, kCaptureEndFirst, 0, {}}));
        } else {
            m_endpoint.Stop();
        }
        EXPECT_EQ(WaitExit(pid, 3000), 0) << (byMessage ? "end message" : "px300 gone");
        m_endpoint.Stop();
    }
}

TEST_F(CaptureSession, ItHearsWhatPlaysOnARealSoundServer) {
    PulseServer server(m_dir.Str());
    if (!server.Ready()) {
        GTEST_SKIP() << "the PulseAudio server (package pulseaudio) cannot start here";
    }
    StartEndpoint();
    const pid_t pid = StartChildProcess({PX300_CAPTURE_PROGRAM});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(m_hello.Wait(5000));
    // The monitor delivers frames in silence too; an idle null sink starts after its longest latency.
    for (int waited = 0; waited < 6000 && Frames().size() < 10; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const size_t beforeTone = Frames().size();
    ASSERT_GE(beforeTone, 10u);
    const std::string tone = WriteWav("tone.wav", kRate, Tone(3300, 1.5, kRate));
    EXPECT_EQ(std::system(("paplay " + tone).c_str()), 0);
    const size_t afterTone = Frames().size();
    ASSERT_TRUE(SendToCapture(LocalFrame{kCaptureMessageName, 0, kCaptureEndFirst, 0, {}}));
    EXPECT_EQ(WaitExit(pid, 3000), 0);

    const std::vector<SpectrumFrame> frames = Frames();
    EXPECT_EQ(Px300Bands(frames, 0, beforeTone), Px300BandValues{}) << "silence before the tone";
    // Somewhere while it played, px300's bands show the tone's band (18: 3.3 kHz) and no distant one.
    bool heard = false;
    for (size_t end = beforeTone + 3; end <= afterTone; ++end) {
        const Px300BandValues bands = Px300Bands(frames, beforeTone, end);
        heard = heard || (LoudestOf(bands) == 18 && bands[18] > 1000 && bands[10] < 200);
    }
    EXPECT_TRUE(heard);
    EXPECT_GE(afterTone - beforeTone, 120u) << "about 90 frames a second while 1.5 s played";
}
}  // namespace

// The audio library on a card's mixer: a fake ALSA control device (a plugin of the test's own ALSA
// configuration) stands for the headset card, so the mixer path runs without sound hardware.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/SDK/osconf_fixture.h"

namespace {
// The fake control's values, in its file's order.
struct MixerState {
    // Declared in the file's order, since State reads the fields in sequence.
    long captureSwitch, captureVolume, monitorSwitch, monitorLeft, monitorRight;
};

class MixerAudioLibrary : public OsConfFixture {
protected:
    // The configuration registers the plugin library as the control type px300fake and defines a
    // control of that name with the state file and the monitor flag. Both variables must be set
    // before StartLibrary, because the library reads them while loading.
    void StartOnFakeCard(bool withMonitor) {
        const std::string config = m_dir.Str() + "/alsa.conf";
        std::ofstream(config) << "ctl_type.px300fake { lib \"" FAKE_CTL_PLUGIN "\" }\n"
                              << "ctl.px300fake { type px300fake file \"" << StateFile() << "\" monitor "
                              << (withMonitor ? "true" : "false") << " }\n";
        SetEnv("ALSA_CONFIG_PATH", config.c_str());
        SetEnv("PX300_AUDIO_CARD", "px300fake");
        StartLibrary();
    }
    std::string StateFile() const { return m_dir.Str() + "/mixer_state"; }
    // -1 marks any field the file did not supply: before the first write the file does not exist,
    // so all five stay -1.
    MixerState State() const {
        MixerState state{-1, -1, -1, -1, -1};
        std::ifstream(StateFile()) >> state.captureSwitch >> state.captureVolume >> state.monitorSwitch >>
            state.monitorLeft >> state.monitorRight;
        return state;
    }
};
}  // namespace

// The mute flag is the inverse of the switch: MuteControl 1 writes capture switch 0, and 0 writes
// 1.
TEST_F(MixerAudioLibrary, MicrophoneMuteReachesTheCaptureSwitchAndReadsBack) {
    StartOnFakeCard(true);
    ASSERT_TRUE(WriteInt(*m_library, m_capture, L"MuteControl", 1));
    EXPECT_EQ(State().captureSwitch, 0);
    EXPECT_EQ(ReadInt(*m_library, m_capture, L"MuteControl"), 1);
    ASSERT_TRUE(WriteInt(*m_library, m_capture, L"MuteControl", 0));
    EXPECT_EQ(State().captureSwitch, 1);
    EXPECT_EQ(ReadInt(*m_library, m_capture, L"MuteControl"), 0);
}

TEST_F(MixerAudioLibrary, MicrophoneLevelReachesTheCaptureVolumeAndReadsBack) {
    StartOnFakeCard(true);
    const struct {
        float level;
        long raw;  // of the control's 0–127
    } cases[] = {{0.0f, 0}, {1.0f, 127}, {0.5f, 64}, {0.29f, 37}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteReal(*m_library, m_capture, L"VolumeScalarControl", c.level, {kAllChannels})) << c.level;
        EXPECT_EQ(State().captureVolume, c.raw) << c.level;
        const std::optional<float> read = ReadReal(*m_library, m_capture, L"VolumeScalarControl", {kAllChannels});
        ASSERT_TRUE(read);
        // The tolerance is half of one raw step.
        EXPECT_NEAR(*read, c.level, 0.5 / 127) << c.level;
        // The headset page shows the level as a percentage, truncated.
        EXPECT_EQ(int(*read * 100.0f), int(std::lround(c.level * 100))) << c.level;
    }
}

TEST_F(MixerAudioLibrary, MonitoringGoesToTheMicrophonePlaybackControlsByChannel) {
    StartOnFakeCard(true);
    // GetAAMaxVol reports the playback volume's maximum of 31.
    EXPECT_EQ(ReadInt(*m_library, m_capture, L"GetAAMaxVol"), 31);
    ASSERT_TRUE(WriteInt(*m_library, m_capture, L"AAMuteControl", 1));
    EXPECT_EQ(State().monitorSwitch, 0);
    EXPECT_EQ(ReadInt(*m_library, m_capture, L"AAMuteControl"), 1);

    // All channels go to 31, then only channel 0 to 0. Left 0 with right 31 shows that channel 0
    // is left and that a write to one channel keeps the other.
    ASSERT_TRUE(WriteReal(*m_library, m_capture, L"AAVolumeScalarControl", 1.0f, {kAllChannels}));
    ASSERT_TRUE(WriteReal(*m_library, m_capture, L"AAVolumeScalarControl", 0.0f, {0}));
    EXPECT_EQ(State().monitorLeft, 0);
    EXPECT_EQ(State().monitorRight, 31);
    EXPECT_EQ(ReadReal(*m_library, m_capture, L"AAVolumeScalarControl", {0}), 0.0f);
    EXPECT_EQ(ReadReal(*m_library, m_capture, L"AAVolumeScalarControl", {1}), 1.0f);
    // Channels other than 0, 1 and kAllChannels are refused for both read and write, and the
    // stored left value stays 0.
    for (const int32_t missing : {7, -2, INT32_MIN}) {
        EXPECT_FALSE(WriteReal(*m_library, m_capture, L"AAVolumeScalarControl", 0.5f, {missing})) << missing;
        EXPECT_FALSE(ReadReal(*m_library, m_capture, L"AAVolumeScalarControl", {missing})) << missing;
    }
    EXPECT_EQ(State().monitorLeft, 0);
}

// Without the playback elements GetAAMaxVol fails. Monitoring writes still succeed and survive a
// restart of the library, yet never reach the card.
TEST_F(MixerAudioLibrary, WithoutMonitoringControlsTheGateFailsAndTheValuesStayInTheFile) {
    StartOnFakeCard(false);
    EXPECT_FALSE(ReadInt(*m_library, m_capture, L"GetAAMaxVol"));
    ASSERT_TRUE(WriteInt(*m_library, m_capture, L"AAMuteControl", 1));
    ASSERT_TRUE(WriteReal(*m_library, m_capture, L"AAVolumeScalarControl", 0.75f, {0}));
    RestartLibrary();
    EXPECT_EQ(ReadInt(*m_library, m_capture, L"AAMuteControl"), 1);
    EXPECT_EQ(ReadReal(*m_library, m_capture, L"AAVolumeScalarControl", {0}), 0.75f);
    // The fake creates its state file only on a write, so its absence shows that no element was
    // written.
    EXPECT_FALSE(std::filesystem::exists(StateFile()));  // nothing was written to the card
}

TEST_F(MixerAudioLibrary, RefusedLevelsNeverReachTheControl) {
    StartOnFakeCard(true);
    ASSERT_TRUE(WriteReal(*m_library, m_capture, L"VolumeScalarControl", 0.5f, {kAllChannels}));
    // Out-of-range levels and NaN are refused, and the capture volume keeps the 64 from the 0.5
    // write.
    for (const float bad : {2.0f, -1.0f, NAN}) {
        EXPECT_FALSE(WriteReal(*m_library, m_capture, L"VolumeScalarControl", bad, {kAllChannels})) << bad;
    }
    EXPECT_EQ(State().captureVolume, 64);
}

// "nosuchcontrol" is not defined in this configuration, so the mixer cannot open. Capture mixer
// properties fail, while render EQ properties still round-trip.
TEST_F(MixerAudioLibrary, AMixerThatCannotBeOpenedFailsItsPropertiesOnly) {
    const std::string config = m_dir.Str() + "/alsa.conf";
    std::ofstream(config) << "ctl.other { type hw card 99 }\n";
    SetEnv("ALSA_CONFIG_PATH", config.c_str());
    SetEnv("PX300_AUDIO_CARD", "nosuchcontrol");
    StartLibrary();
    EXPECT_FALSE(ReadInt(*m_library, m_capture, L"MuteControl"));
    EXPECT_FALSE(WriteInt(*m_library, m_capture, L"MuteControl", 1));
    EXPECT_FALSE(ReadInt(*m_library, m_capture, L"GetAAMaxVol"));
    EXPECT_TRUE(WriteInt(*m_library, m_render, L"EQ_Slider1", 4));
    EXPECT_EQ(ReadInt(*m_library, m_render, L"EQ_Slider1"), 4);
}

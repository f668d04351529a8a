// The audio library's simulated headset: endpoints, every property read after write, the text it
// writes, refusals, and its value file across restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "SDK/osconf/card_lookup.h"
#include "platform/text.h"
#include "tests/SDK/osconf_fixture.h"

namespace {
// Picks which of the fixture's two endpoints a property is called on.
enum class Side { Render, Capture };

// real selects WriteReal and ReadReal over the integer calls. value is both written and expected
// back. extra is passed unchanged as the call's extra argument list.
struct PropertyCase {
    const wchar_t* name;
    Side side;
    bool real;
    double value;
    std::initializer_list<int32_t> extra;
};

// Every writable property of the table, with a value other than its default.
const PropertyCase kProperties[] = {
    {L"Enable_EQ_GFX", Side::Render, false, 1, {}},
    {L"EQ_Slider1", Side::Render, false, 7, {}},
    {L"EQ_Slider2", Side::Render, false, -11, {}},
    {L"EQ_Slider3", Side::Render, false, 2, {}},
    {L"EQ_Slider4", Side::Render, false, -3, {}},
    {L"EQ_Slider5", Side::Render, false, -13, {}},
    {L"EQ_Slider6", Side::Render, false, 4, {}},
    {L"EQ_Slider7", Side::Render, false, 9, {}},
    {L"EQ_Slider8", Side::Render, false, 12, {}},
    {L"EQ_Slider9", Side::Render, false, 18, {}},
    {L"EQ_Slider10", Side::Render, false, -1, {}},
    {L"Enable_RFX_GFX", Side::Render, false, 1, {}},
    {L"RFX_ENVIRONMENT", Side::Render, false, 3, {}},
    {L"RFX_ROOMSIZE", Side::Render, false, 5, {}},
    {L"VirtualSurroundEffectControl", Side::Render, false, 1, {4, -1, 0}},
    {L"Enable_ENC_LFX", Side::Capture, false, 1, {}},
    {L"VolumeControl", Side::Capture, true, -6.5, {kAllChannels}},
    {L"MuteControl", Side::Capture, false, 1, {}},
    {L"VolumeScalarControl", Side::Capture, true, 0.29, {kAllChannels}},
    {L"AAVolumeControl", Side::Capture, true, -12.25, {0}},
    {L"AAMuteControl", Side::Capture, false, 1, {}},
    {L"AAVolumeScalarControl", Side::Capture, true, 0.5, {0}},
    {L"Enable_MAGICVOICE", Side::Capture, false, 1, {}},
    {L"Enable_MICECHO", Side::Capture, false, 1, {}},
    {L"MagicVoice_Selection", Side::Capture, false, 3, {}},
};

// Start-up without the simulation or with a failing initialisation.
class AudioLibraryStart : public OsConfFixture {};

// PX300_AUDIO_SIMULATE must be set before StartLibrary, so every test here runs on the simulated
// headset.
class SimulatedAudioLibrary : public OsConfFixture {
protected:
    void SetUp() override {
        SetEnv("PX300_AUDIO_SIMULATE", "1");
        StartLibrary();
    }
    const OsConfEndpoint& EndpointOf(const PropertyCase& c) const {
        return c.side == Side::Render ? m_render : m_capture;
    }
    // An ASSERT failure here ends only this helper; the calling test goes on but is already
    // failed.
    void WriteAll() {
        for (const PropertyCase& c : kProperties) {
            const bool written = c.real ? WriteReal(*m_library, EndpointOf(c), c.name, float(c.value), c.extra)
                                        : WriteInt(*m_library, EndpointOf(c), c.name, int32_t(c.value), c.extra);
            ASSERT_TRUE(written) << WideToUtf8(c.name);
        }
    }
    // Real cases try only ReadReal and integer cases only ReadInt; read stays empty when the call
    // fails. Comparing as float lets 0.29 match its float round trip.
    void ExpectAllRead() {
        for (const PropertyCase& c : kProperties) {
            std::optional<double> read;
            if (const auto real = c.real ? ReadReal(*m_library, EndpointOf(c), c.name, c.extra) : std::nullopt) {
                read = *real;
            } else if (const auto integer = c.real ? std::nullopt : ReadInt(*m_library, EndpointOf(c), c.name, c.extra)) {
                read = *integer;
            }
            ASSERT_TRUE(read) << WideToUtf8(c.name);
            EXPECT_FLOAT_EQ(float(*read), float(c.value)) << WideToUtf8(c.name);
        }
    }
    // A raw read into a buffer that starts full of junk, as a careless caller would hand it in.
    std::wstring RawRead(const OsConfEndpoint& endpoint, const wchar_t* property, int32_t* result) {
        // The buffer is filled with '#', so an untouched buffer shows "###" and a written one
        // shows the text up to its terminator.
        std::vector<wchar_t> buffer(256, L'#');
        // PropertyControl takes the address of this pointer, not the buffer itself.
        void* value = buffer.data();
        *result = m_library->PropertyControl(endpoint, property, &value, nullptr, 0);
        // Takes the text up to the first L'\0', or all 256 characters if no terminator was
        // written.
        return std::wstring(buffer.data(), std::find(buffer.begin(), buffer.end(), L'\0') - buffer.begin());
    }
};
}  // namespace

// 9 is a starting value the counts must overwrite. Type 1 is the render endpoint and 2 the capture
// one, and the two ids must differ.
TEST_F(SimulatedAudioLibrary, ListsOnePlaybackAndOneRecordingEndpoint) {
    uint32_t playback = 9, recording = 9;
    ASSERT_EQ(m_library->GetDeviceCount(0, &playback), 0);
    ASSERT_EQ(m_library->GetDeviceCount(1, &recording), 0);
    EXPECT_EQ(playback, 1u);
    EXPECT_EQ(recording, 1u);
    EXPECT_EQ(m_render.type, 1);
    EXPECT_EQ(m_render.state, 1);
    EXPECT_EQ(m_capture.type, 2);
    EXPECT_NE(m_render.id, m_capture.id);

    // Index 1 of flow 0 lies past the single playback endpoint and flow 2 is unknown. Both calls
    // must fail and leave the 7s in place; flow 5 fails the count.
    OsConfEndpoint untouched{7, 7, 7, 7};
    EXPECT_NE(m_library->GetDeviceById(0, 1, &untouched), 0);
    EXPECT_NE(m_library->GetDeviceById(2, 0, &untouched), 0);
    EXPECT_EQ(untouched.id, 7u);
    EXPECT_NE(m_library->GetDeviceCount(5, &playback), 0);
}

TEST_F(SimulatedAudioLibrary, EveryPropertyReadsBackWhatWasWritten) {
    WriteAll();
    ExpectAllRead();
}

// Unloading discards the library's state, so the read-back can only come from its value file.
TEST_F(SimulatedAudioLibrary, ValuesSurviveARestartOfTheLibrary) {
    WriteAll();
    RestartLibrary();
    ExpectAllRead();
}

// Reads return wide decimal text with a terminator: -11 as "-11", 0.25 as "0.25" without trailing
// zeros, and an unwritten property as its default "0".
TEST_F(SimulatedAudioLibrary, ReadsWriteWideDecimalTextWithItsTerminator) {
    ASSERT_TRUE(WriteInt(*m_library, m_render, L"EQ_Slider2", -11));
    ASSERT_TRUE(WriteReal(*m_library, m_capture, L"VolumeScalarControl", 0.25f, {kAllChannels}));
    int32_t result = 1;
    EXPECT_EQ(RawRead(m_render, L"EQ_Slider2", &result), L"-11");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(RawRead(m_capture, L"VolumeScalarControl", &result), L"0.25");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(RawRead(m_render, L"RFX_ROOMSIZE", &result), L"0");  // never written: the default
}

// Both endpoints must announce at least seven comma-separated decimal items, the first with bit
// 0x20000 set; GetAAMaxVol must also be readable on capture.
TEST_F(SimulatedAudioLibrary, AnnouncesTheVoiceChangerAndTheMonitoringVolume) {
    for (const OsConfEndpoint& endpoint : {m_render, m_capture}) {
        const std::optional<std::wstring> features =
            ReadText(*m_library, endpoint, L"GetSupportFeature", kAudioFeatureBufferBytes);
        ASSERT_TRUE(features);
        std::vector<long> items;
        // Each pass takes the text up to the next comma or the end and steps past it, so "5,6"
        // yields 5 and then 6, and the loop ends once start passes the end.
        for (size_t start = 0; start <= features->size();) {
            const size_t comma = std::min(features->find(L',', start), features->size());
            items.push_back(std::stol(features->substr(start, comma - start)));
            start = comma + 1;
        }
        ASSERT_GE(items.size(), 7u);
        EXPECT_NE(items[0] & 0x20000, 0);
    }
    EXPECT_TRUE(ReadInt(*m_library, m_capture, L"GetAAMaxVol"));
}

// Each refusal must leave the buffer's first three '#' untouched and return nonzero. Names match
// case-sensitively and only on their own side. A default endpoint, or one with another id, is
// refused.
TEST_F(SimulatedAudioLibrary, RefusesWhatItDoesNotKnowWithoutTouchingTheBuffer) {
    struct Refusal {
        const char* what;
        OsConfEndpoint endpoint;
        const wchar_t* property;
    };
    const Refusal refusals[] = {
        {"unknown property", m_render, L"EQ_Slider11"},
        {"name differs in case", m_render, L"eq_slider1"},
        {"render property on the capture endpoint", m_capture, L"EQ_Slider1"},
        {"capture property on the render endpoint", m_render, L"MuteControl"},
        {"endpoint never listed", OsConfEndpoint{}, L"MuteControl"},
        {"endpoint of another id", OsConfEndpoint{m_capture.id + 100, 2, 0, 1}, L"MuteControl"},
    };
    for (const Refusal& r : refusals) {
        int32_t result = 0;
        EXPECT_EQ(RawRead(r.endpoint, r.property, &result).substr(0, 3), L"###") << r.what;
        EXPECT_NE(result, 0) << r.what;
    }
}

// A null property name, a null value pointer or a null buffer behind it each fail, as do null
// outputs for the count and the endpoint. GetAAMaxVol and GetSupportFeature cannot be written.
TEST_F(SimulatedAudioLibrary, NullPointersAndReadOnlyWritesFail) {
    wchar_t buffer[256] = {};
    void* value = buffer;
    void* nothing = nullptr;
    EXPECT_NE(m_library->PropertyControl(m_capture, nullptr, &value, nullptr, 0), 0);
    EXPECT_NE(m_library->PropertyControl(m_capture, L"MuteControl", nullptr, nullptr, 0), 0);
    EXPECT_NE(m_library->PropertyControl(m_capture, L"MuteControl", &nothing, nullptr, 1), 0);
    EXPECT_NE(m_library->GetDeviceCount(0, nullptr), 0);
    EXPECT_NE(m_library->GetDeviceById(0, 0, nullptr), 0);
    EXPECT_FALSE(WriteInt(*m_library, m_capture, L"GetAAMaxVol", 5));
    EXPECT_FALSE(WriteInt(*m_library, m_render, L"GetSupportFeature", 5));
    // A null extra is a call on all channels.
    EXPECT_EQ(m_library->PropertyControl(m_capture, L"VolumeScalarControl", &value, nullptr, 0), 0);
}

// Shares outside 0 to 1, NaN and infinity are refused, as is NaN for the volume in VolumeControl;
// the last accepted 0.5 stays.
TEST_F(SimulatedAudioLibrary, RefusesLevelsThatAreNoShareAndKeepsTheLastGoodOne) {
    ASSERT_TRUE(WriteReal(*m_library, m_capture, L"VolumeScalarControl", 0.5f, {kAllChannels}));
    for (const float bad : {1.5f, -0.1f, NAN, INFINITY}) {
        EXPECT_FALSE(WriteReal(*m_library, m_capture, L"VolumeScalarControl", bad, {kAllChannels})) << bad;
    }
    EXPECT_FALSE(WriteReal(*m_library, m_capture, L"VolumeControl", NAN, {kAllChannels}));
    EXPECT_EQ(ReadReal(*m_library, m_capture, L"VolumeScalarControl", {kAllChannels}), 0.5f);
}

// Each damaged file (cut-off JSON, bytes that are not JSON, an array, a string in place of a
// number) gives the default 0 after a restart, not the 7 written earlier. The final write and
// restart show the file is then rewritten in a readable form.
TEST_F(SimulatedAudioLibrary, ADamagedValueFileGivesTheDefaultsAndIsRewrittenWhole) {
    ASSERT_TRUE(WriteInt(*m_library, m_render, L"EQ_Slider1", 7));
    for (const char* damage : {"{\"EQ_Slider1\": 7, ", "\x01\xff garbage", "[1, 2, 3]", "{\"EQ_Slider1\": \"seven\"}"}) {
        std::ofstream(ValueFile(), std::ios::trunc) << damage;
        RestartLibrary();
        EXPECT_EQ(ReadInt(*m_library, m_render, L"EQ_Slider1"), 0) << damage;
    }
    ASSERT_TRUE(WriteInt(*m_library, m_render, L"EQ_Slider3", -4));
    RestartLibrary();
    EXPECT_EQ(ReadInt(*m_library, m_render, L"EQ_Slider3"), -4);
}

// With a non-empty folder in the value file's place the save fails. The refused 9 is then not kept
// in memory either, so the read still gives 7.
TEST_F(SimulatedAudioLibrary, AValueThatCannotBeSavedIsRefusedAndNotKept) {
    ASSERT_TRUE(WriteInt(*m_library, m_render, L"EQ_Slider1", 7));
    // The value file's place taken by a folder: the rename over it fails.
    std::filesystem::remove(ValueFile());
    std::filesystem::create_directories(ValueFile() + "/blocked");
    EXPECT_FALSE(WriteInt(*m_library, m_render, L"EQ_Slider1", 9));
    EXPECT_EQ(ReadInt(*m_library, m_render, L"EQ_Slider1"), 7);
}

// Each thread owns one band and writes 0 to 20 times the band. After the join each band must hold
// its own last value, so simultaneous saves must not lose another band's last write. Results
// inside the threads are ignored.
TEST_F(SimulatedAudioLibrary, ThreadsWritingAtOnceKeepEveryLastValue) {
    std::vector<std::thread> threads;
    for (int band = 1; band <= 4; ++band) {
        threads.emplace_back([this, band] {
            const std::wstring name = L"EQ_Slider" + std::to_wstring(band);
            for (int value = 0; value <= 20; ++value) {
                WriteInt(*m_library, m_render, name.c_str(), value * band);
                ReadInt(*m_library, m_render, name.c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int band = 1; band <= 4; ++band) {
        EXPECT_EQ(ReadInt(*m_library, m_render, (L"EQ_Slider" + std::to_wstring(band)).c_str()), 20 * band);
    }
}

// With a failing initialisation the device list fails too, yet the count call still succeeds and
// reports 0.
TEST_F(AudioLibraryStart, AFailingInitialisationListsNoEndpoint) {
    SetEnv("PX300_AUDIO_SIMULATE", "1");
    SetEnv("PX300_AUDIO_FAIL_INIT", "1");
    CAudioLibraryLoader library(OSCONF_LIBRARY_PATH);
    ASSERT_TRUE(library.Loaded());
    EXPECT_NE(library.ConfLibInit(), 0);
    EXPECT_NE(library.CreateDeviceList(), 0);
    uint32_t count = 9;
    EXPECT_EQ(library.GetDeviceCount(0, &count), 0);
    EXPECT_EQ(count, 0u);
}

// Skipped when a real headset card shows under /proc/asound. Without the simulation and the card,
// both flows list no endpoint, m_render keeps its zero type, and property calls fail.
TEST_F(AudioLibraryStart, WithoutTheHeadsetCardNoEndpointIsListed) {
    if (FindHeadsetCard("/proc/asound")) {
        GTEST_SKIP() << "a headset is plugged in";
    }
    StartLibrary();
    for (const int32_t flow : {0, 1}) {
        uint32_t count = 9;
        ASSERT_EQ(m_library->GetDeviceCount(flow, &count), 0);
        EXPECT_EQ(count, 0u);
    }
    EXPECT_EQ(m_render.type, 0);
    EXPECT_FALSE(ReadInt(*m_library, m_render, L"EQ_Slider1"));
}

// ConfLibInit is never called here, so even a hand-built capture endpoint is refused.
TEST_F(AudioLibraryStart, PropertyCallsBeforeTheInitialisationFail) {
    SetEnv("PX300_AUDIO_SIMULATE", "1");
    CAudioLibraryLoader library(OSCONF_LIBRARY_PATH);
    ASSERT_TRUE(library.Loaded());
    EXPECT_FALSE(ReadInt(library, OsConfEndpoint{0x16300002, 2, 0, 1}, L"MuteControl"));
}

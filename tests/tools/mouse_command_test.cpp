// px300ctl's mouse commands end to end: a change through "device mouse set" or "device mouse dpi" leaves
// in px300-virtual's mouse memory exactly the block the saved profile implies, with either sensor.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/json_file.h"
#include "config/light_tables.h"
#include "config/mouse_profiledata.h"
#include "config/mouse_screen.h"
#include "config/mouse_settings_block.h"
#include "ctl_run.h"
#include "link/device_tables.h"
#include "platform/text.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"
#include "tools/virtual/virtual_server.h"

namespace {
class MouseCommand : public ::testing::Test {
protected:
    // The whole set, where the virtual mouse is known by the receiver it shares with the keyboard.
    void Serve(MouseSensor sensor) {
        CVirtualServer::Options options{m_dir.Str(), "", 0};
        options.mouseSensor = sensor;
        m_server = std::make_unique<CVirtualServer>(options);
        for (const char* word : {"keyboard", "keyboard-receiver", "mouse", "mouse-receiver", "mousepad", "headset"}) {
            ASSERT_TRUE(m_server->Add(word));
        }
        ASSERT_TRUE(m_server->Start());
    }

    CtlRun Ctl(const std::string& args) {
        return RunCtl(VirtualSessionEnvironment(m_dir.Str(), m_data.Str(), m_runtime.Str()), args, true);
    }

    // The first 66 bytes of the block the mouse's saved profile implies.
    std::vector<uint8_t> Implied() {
        std::filesystem::path file;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_data.Path())) {
            if (entry.path().extension() == ".Json" && entry.path().parent_path().filename() == "mouse") {
                file = entry.path();
            }
        }
        CMouseProfiledata profile;
        EXPECT_TRUE(profile.LoadDocument(Utf8ToWide(file.string()))) << file;
        const Json::Value lights = LoadJsonFile(Utf8ToWide(PX300_SOURCE_DIR "/DefaultData/default_light.json"));
        const std::vector<BuiltInLightMode> modes = FitBuiltInLightModes(
            ReadBuiltInLightModes(lights, kDeviceOptionTable[0].defaultsIndex), FirstUserMode(LightKind::Mouse));
        const MouseBlock block = EncodeMouseBlock(profile.ReadMouseSettings({}), modes);
        return {block.begin(), block.begin() + kMouseBlockWritten};
    }

    std::vector<uint8_t> Memory() {
        const std::vector<uint8_t> all = ParseDump(m_server->Control("dump mouse settings"));
        return {all.begin(), all.begin() + std::min(all.size(), kMouseBlockWritten)};
    }

    TempDir m_dir, m_data, m_runtime;
    std::unique_ptr<CVirtualServer> m_server;
};
}  // namespace

TEST_F(MouseCommand, SetLeavesTheImpliedBlockInTheMouse) {
    for (const MouseSensor sensor : {MouseSensor::OneSlope, MouseSensor::TwoSlope}) {
        SCOPED_TRACE(sensor == MouseSensor::TwoSlope ? "3325" : "3389");
        Serve(sensor);
        const CtlRun set = Ctl(
            "device mouse set DPIStages.StageActive=3 'DPIStages.StageDPIs[2].StageDPIX=40' "
            "'DPIStages.StageDPIs[4].StageActive=0' 'DPIStages.StageDPIs[1].StageColorG=0x77' "
            "ReportStages.StageActive=2 SystemStages.WheelScorlllinse=7 LightInfo.SelectItem=5 LightInfo.Speed=1");
        ASSERT_EQ(set.status, 0) << set.err;
        const std::vector<uint8_t> memory = Memory();
        EXPECT_EQ(memory, Implied());
        EXPECT_EQ(memory[12], 3);
        EXPECT_EQ(memory[11], 2);
        EXPECT_EQ(memory[3], 3);                 // speed 1 inverted
        EXPECT_EQ(memory[14 + 2 * 9 + 2], 40);   // stage 2's steps
        EXPECT_EQ(memory[14 + 4 * 9], 0);        // stage 4 off
        EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 59, memory.end()),
                  (std::vector<uint8_t>{1, 0x80, 0x07, 0x38, 0x04, 0, 0}));  // 1920 x 1080, correction "Off"
        m_server.reset();
    }
}

TEST_F(MouseCommand, LightSetWritesTheBlockAsThePanelDoes) {
    Serve(MouseSensor::OneSlope);
    const CtlRun set = Ctl("device mouse light set LightInfo.SelectItem=3 LightInfo.Red=40 LightInfo.Light=4 "
                           "LightInfo.Speed=2");
    ASSERT_EQ(set.status, 0) << set.err;
    const std::vector<uint8_t> memory = Memory();
    EXPECT_EQ(memory, Implied());
    EXPECT_EQ((std::vector<uint8_t>(memory.begin() + 1, memory.begin() + 4)), (std::vector<uint8_t>{3, 4, 2}));
    EXPECT_EQ(memory[6], 40);
}

TEST_F(MouseCommand, DpiGoesThroughTheMousesScale) {
    struct Case {
        MouseSensor sensor;
        const char* dpi;
        int steps;
        const char* shown;
    };
    for (const Case& c : {Case{MouseSensor::TwoSlope, "5100", 49, "5100 DPI"}, Case{MouseSensor::TwoSlope, "4900", 48, "4900 DPI"},
                          Case{MouseSensor::TwoSlope, "5000", 48, "4900 DPI"}, Case{MouseSensor::OneSlope, "5100", 101, "5100 DPI"},
                          Case{MouseSensor::TwoSlope, "99999", 73, "9900 DPI"}}) {
        SCOPED_TRACE(c.dpi);
        Serve(c.sensor);
        const CtlRun run = Ctl(std::string("device mouse dpi 3 ") + c.dpi);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "DPIStages.StageDPIs[3].StageDPIX = " + std::to_string(c.steps) + " (" + c.shown + ")\n");
        const std::vector<uint8_t> memory = Memory();
        EXPECT_EQ(memory, Implied());
        EXPECT_EQ(memory[14 + 3 * 9 + 2], c.steps);
        m_server.reset();
    }
}

TEST_F(MouseCommand, BadDpiArgumentsWriteNothing) {
    Serve(MouseSensor::OneSlope);
    const std::vector<uint8_t> before = Memory();
    for (const char* args : {"device mouse dpi", "device mouse dpi 5 800", "device mouse dpi -1 800", "device mouse dpi 1 8x0",
                             "device mouse dpi 1", "device mouse dpi 1 800 9", "device mouse dpi 1 ''"}) {
        const CtlRun run = Ctl(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.err.find("usage: px300ctl device mouse dpi"), std::string::npos) << args << run.err;
    }
    EXPECT_EQ(Memory(), before);
}

TEST_F(MouseCommand, StagePathsGoThroughTheStageRules) {
    Serve(MouseSensor::OneSlope);
    ASSERT_EQ(Ctl("device mouse set DPIStages.StageActive=2").status, 0);
    // The current stage stays on; the refusal is told and the mouse keeps it.
    const CtlRun off = Ctl("device mouse set 'DPIStages.StageDPIs[2].StageActive=0'");
    EXPECT_EQ(off.status, 1);
    EXPECT_NE(off.err.find("refused"), std::string::npos) << off.err;
    EXPECT_EQ(Memory()[14 + 2 * 9], 1);
    // Out of range for the page: nothing is stored.
    for (const char* args : {"device mouse set DPIStages.StageActive=5", "device mouse set 'DPIStages.StageDPIs[1].StageColorR=256'",
                             "device mouse set 'DPIStages.StageDPIs[0].StageActive=2'"}) {
        EXPECT_EQ(Ctl(args).status, 2) << args;
    }
    // A polling index the page does not offer selects the first; a colour channel keeps the others.
    ASSERT_EQ(Ctl("device mouse set ReportStages.StageActive=9 'DPIStages.StageDPIs[1].StageColorB=0x44'").status, 0);
    const std::vector<uint8_t> memory = Memory();
    EXPECT_EQ(memory, Implied());
    EXPECT_EQ(memory[11], 0);
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 14 + 9 + 6, memory.begin() + 14 + 18),
              (std::vector<uint8_t>{0x00, 0xFF, 0x44}));
    EXPECT_EQ(memory[12], 2);
}

TEST_F(MouseCommand, TheBlockCarriesTheScreenSizePx300Kept) {
    Serve(MouseSensor::OneSlope);
    setenv("XDG_CONFIG_HOME", (m_data.Str() + "/cfg").c_str(), 1);  // the store px300ctl reads
    CRegistryStore store;
    KeepScreenSize(store, 2560, 1440);
    ASSERT_EQ(Ctl("device mouse dpi 0 800").status, 0);
    const std::vector<uint8_t> memory = Memory();
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 60, memory.begin() + 64), (std::vector<uint8_t>{0x00, 0x0A, 0xA0, 0x05}));
}

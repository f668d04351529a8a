// px300ctl device without a running px300: it finds the devices itself, makes first contact, and
// edits the same profile files the window uses; what a change sends is checked in px300-virtual.
#include <gtest/gtest.h>

#include <fstream>

#include "ctl_run.h"
#include "tests/support/temp_dir.h"
#include "tools/virtual/virtual_server.h"

namespace {
class DeviceCommand : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = std::make_unique<CVirtualServer>(CVirtualServer::Options{m_dir.Str(), "", 0});
        for (const char* word : {"keyboard", "keyboard-receiver", "headset"}) {
            ASSERT_TRUE(m_server->Add(word));
        }
        ASSERT_TRUE(m_server->Start());
    }

    CtlRun Ctl(const std::string& args) {
        return RunCtl("PX300_VIRTUAL_DIR=" + m_dir.Str() + " XDG_DATA_HOME=" + m_data.Str() +
                          " XDG_RUNTIME_DIR=" + m_runtime.Str() + " PX300_PROGRAM_DIR=" PX300_SOURCE_DIR,
                      args);
    }

    static std::string Field(const std::string& out, const std::string& path) {
        const size_t at = out.find(path + " = ");
        return at == std::string::npos ? "?" : out.substr(at + path.size() + 3, out.find('\n', at) - at - path.size() - 3);
    }

    TempDir m_dir, m_data, m_runtime;
    std::unique_ptr<CVirtualServer> m_server;
};
}  // namespace

TEST_F(DeviceCommand, ListShowsOneLinePerDeviceWithTheCableWinning) {
    const CtlRun run = Ctl("device list");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("keyboard cable 0 virtual:" + m_dir.Str() + "/keyboard-if1.sock#", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("headset cable 10 "), std::string::npos);
    EXPECT_EQ(run.out.find("receiver"), std::string::npos);
    const CtlRun json = Ctl("device list --json");
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"Kind\" : \"keyboard\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"Slot\" : 10"), std::string::npos);
}

TEST_F(DeviceCommand, ShowPrintsTheProfileThenTheDevice) {
    const CtlRun run = Ctl("device keyboard show");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Field(run.out, "Device.Kind"), "keyboard");
    EXPECT_EQ(Field(run.out, "Device.Link"), "cable");
    // The information block as the device holds it: version 7.1, type 1, four profiles, 170 lights and keys.
    EXPECT_EQ(Field(run.out, "Device.Info").substr(0, 12), "07010104aaaa");
    EXPECT_EQ(Field(run.out, "Device.Profile").size(), 23u);  // a time-stamp identifier
    EXPECT_NE(Field(run.out, "LightInfo.Red"), "?");
    const CtlRun json = Ctl("device keyboard show --json");
    EXPECT_NE(json.out.find("\"Device.Kind\" : \"keyboard\""), std::string::npos);
}

TEST_F(DeviceCommand, SetChangesTheCurrentProfileAndABadPathWritesNothing) {
    ASSERT_EQ(Ctl("device keyboard set LightInfo.Red=12 LightInfo.Blue=0x34").status, 0);
    const CtlRun after = Ctl("device keyboard show");
    EXPECT_EQ(Field(after.out, "LightInfo.Red"), "12");
    EXPECT_EQ(Field(after.out, "LightInfo.Blue"), "52");

    EXPECT_EQ(Ctl("device keyboard set LightInfo.Red=13 No.Such=1").status, 2);
    EXPECT_EQ(Ctl("device keyboard set LightInfo.Red=999").status, 2);
    EXPECT_EQ(Field(Ctl("device keyboard show").out, "LightInfo.Red"), "12");
}

TEST_F(DeviceCommand, BadArgumentsAndMissingDevices) {
    struct Case {
        const char* args;
        int status;
    };
    for (const Case& c : {Case{"device", 2}, Case{"device toaster show", 2}, Case{"device keyboard jump", 2},
                          Case{"device keyboard set", 2}, Case{"device list extra", 2},
                          Case{"device keyboard set --json LightInfo.Red=1", 2}, Case{"device mouse show", 1},
                          Case{"device pad set LightInfo.Red=1", 1}}) {
        EXPECT_EQ(Ctl(c.args).status, c.status) << c.args;
    }
}

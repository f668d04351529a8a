// px300ctl's profile commands end to end: profiles added, switched, copied, renamed, imported,
// exported and deleted through "device KIND profile", the device holding the selected profile's
// settings after every switch, and refused operations changing no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "config/mouse_settings_block.h"
#include "ctl_session.h"
#include "platform/app_identity.h"
#include "platform/text.h"
#include "tests/support/hex_dump.h"

namespace {
namespace fs = std::filesystem;

class ProfileCommand : public ::testing::Test, protected CtlSession {
protected:
    void SetUp() override { ASSERT_TRUE(Serve()); }

    std::vector<uint8_t> MouseMemory() {
        const std::vector<uint8_t> all = ParseDump(m_server->Control("dump mouse settings"));
        return {all.begin(), all.begin() + std::min(all.size(), kMouseBlockWritten)};
    }
    // Every file of the mouse's profile folder with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(fs::path(m_data.Str()) / WideToUtf8(kAppIdentity) / "mouse")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
        return files;
    }
    std::string Input(const std::string& name, const std::string& text) const {
        const std::string path = m_data.Str() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The names of "profile list", in order, the selected one marked with "*".
    std::vector<std::string> Names() {
        const CtlRun list = Ctl("device mouse profile list");
        EXPECT_EQ(list.status, 0) << list.err;
        std::vector<std::string> names;
        std::istringstream lines(list.out);
        for (std::string line; std::getline(lines, line);) {
            const size_t name = line.find('\t') + 1;
            const size_t end = line.find('\t', name);
            names.push_back(line.substr(name, end - name) + (line.back() == '*' ? "*" : ""));
        }
        return names;
    }
};
}  // namespace

TEST_F(ProfileCommand, SwitchingLeavesTheSelectedProfilesSettingsInTheMouse) {
    ASSERT_EQ(Names(), (std::vector<std::string>{"profile1*"}));
    ASSERT_EQ(Ctl("device mouse profile use profile1").status, 0);
    const std::vector<uint8_t> first = MouseMemory();

    const CtlRun added = Ctl("device mouse profile add Second");
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out.rfind("1\tSecond\t", 0), 0u) << added.out;
    EXPECT_EQ(MouseMemory(), first);  // a new profile is not yet in use
    const CtlRun used = Ctl("device mouse profile use second");
    ASSERT_EQ(used.status, 0) << used.err;
    ASSERT_EQ(Ctl("device mouse set 'DPIStages.StageDPIs[2].StageDPIX=40' ReportStages.StageActive=2").status, 0);
    const std::vector<uint8_t> second = MouseMemory();
    EXPECT_EQ(second[14 + 2 * 9 + 2], 40);  // stage 2's steps
    EXPECT_EQ(second[11], 2);               // report rate
    EXPECT_NE(second, first);
    EXPECT_EQ(Names(), (std::vector<std::string>{"profile1", "Second*"}));

    ASSERT_EQ(Ctl("device mouse profile use PROFILE1").status, 0);
    EXPECT_EQ(MouseMemory(), first);
    ASSERT_EQ(Ctl("device mouse profile use Second").status, 0);
    EXPECT_EQ(MouseMemory(), second);

    // Deleting the profile in use puts the one before it into the mouse.
    ASSERT_EQ(Ctl("device mouse profile delete second").status, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"profile1*"}));
    EXPECT_EQ(MouseMemory(), first);
}

TEST_F(ProfileCommand, CopiesRenamesImportsAndExports) {
    ASSERT_EQ(Ctl("device mouse profile add game").status, 0);
    ASSERT_EQ(Ctl("device mouse profile copy game 'game 2'").status, 0);
    ASSERT_EQ(Ctl("device mouse profile rename 'game 2' work").status, 0);
    const std::string out = m_data.Str() + "/work.json";
    ASSERT_EQ(Ctl("device mouse profile export work " + out).status, 0);
    const CtlRun imported = Ctl("device mouse profile import " + out);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out.rfind("3\twork(1)\t", 0), 0u) << imported.out;
    EXPECT_EQ(Names(), (std::vector<std::string>{"profile1*", "game", "work", "work(1)"}));
}

// Every refusal: status 1, a line saying why, and the folder as it was.
TEST_F(ProfileCommand, RefusedOperationsChangeNoFile) {
    ASSERT_EQ(Ctl("device mouse profile add game").status, 0);
    const std::map<std::string, std::string> before = Files();
    const std::pair<std::string, std::string> refused[] = {
        {"rename game PROFILE1", "another profile has that name"},
        {"copy game profile1", "another profile has that name"},
        {"add Game", "another profile has that name"},
        {"import " + Input("damaged.json", R"({"profilename": "a", "profileUUID": "b", "Device": [{"Li)"),
         "damaged.json: the file is no JSON document of a profile"},
        {"import " + Input("other.json", R"({"Device": [{}]})"), "no profile file"},
        {"use nothing", "no profile named 'nothing'"},
        {"export game " + m_data.Str(), "cannot be written"},
    };
    for (const auto& [args, why] : refused) {
        const CtlRun run = Ctl("device mouse profile " + args);
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_NE(run.err.find(why), std::string::npos) << args << ": " << run.err;
        EXPECT_EQ(Files(), before) << args;
    }
    ASSERT_EQ(Ctl("device mouse profile delete game").status, 0);
    const std::map<std::string, std::string> one = Files();
    const CtlRun last = Ctl("device mouse profile delete profile1");
    EXPECT_EQ(last.status, 1);
    EXPECT_NE(last.err.find("the only profile cannot be deleted"), std::string::npos) << last.err;
    EXPECT_EQ(Files(), one);
    EXPECT_EQ(Ctl("device mouse profile").status, 2);
    EXPECT_EQ(Ctl("device mouse profile rename game").status, 2);
}

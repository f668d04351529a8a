// px300ctl device mouse shoot end to end: an imported gun and the write leave in px300-virtual's mouse
// exactly the image the four gun files imply, on the cable and through the receiver; a file the mouse
// cannot take is refused before anything is written or sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/json_file.h"
#include "config/shoot_store.h"
#include "ctl_session.h"
#include "platform/app_identity.h"
#include "tests/support/hex_dump.h"

namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShootCommand : public ::testing::Test, protected CtlSession {
protected:
    fs::path Folder() const { return fs::path(m_data.Str()) / WideToUtf8(kAppIdentity) / "mouse"; }
    std::string Input(const std::string& name, const std::string& text) const {
        const std::string path = m_data.Str() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The image the four gun files of the mouse's folder imply.
    std::vector<uint8_t> Implied() const {
        const ShootBlock block = CShootStore(Utf8ToWide(Folder().string() + "/"), L"/nowhere/").Block();
        EXPECT_EQ(block.problem, "");
        return block.bytes;
    }
    std::vector<uint8_t> Memory(const char* device, size_t count) {
        std::vector<uint8_t> all = ParseDump(m_server->Control(std::string("dump ") + device + " shoot"));
        all.resize(std::min(all.size(), count));
        return all;
    }
    // A gun of two bullets: 20 left, 35 up, 90 ms; then 3 right, 7 down, 100 ms.
    static std::string TwoBullets() {
        Json::Value document(Json::objectValue);
        PutBullet(document, 0, {20, true, 35, true, 90});
        PutBullet(document, 1, {3, false, 7, false, 100});
        return FormatJsonFile(document);
    }
};
}  // namespace

TEST_F(ShootCommand, ImportThenWriteLeavesTheImpliedImage) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> devices;
        const char* dumped;
    };
    const Case cases[] = {
        {"cable", kWholeSet, "mouse"},
        {"receiver", {"keyboard", "keyboard-receiver", "mouse-receiver"}, "mouse-receiver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Serve(c.devices));
        const std::string file = Input("two.shoot", TwoBullets());
        const CtlRun imported = Ctl("device mouse shoot import 1 " + file);
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(ReadFile(Folder() / "ShootData_1.Shoot"), TwoBullets());  // byte for byte
        EXPECT_EQ(ReadFile(Folder() / "ShootData_0.Shoot"), ReadFile(fs::path(PX300_SOURCE_DIR) / "DefaultData/ShootData_0.Shoot"));

        const CtlRun written = Ctl("device mouse shoot write");
        ASSERT_EQ(written.status, 0) << written.err;
        const std::vector<uint8_t> implied = Implied();
        ASSERT_EQ(implied.size(), 24u + 3 * (4 + 720) + (4 + 48));
        EXPECT_EQ(Memory(c.dumped, implied.size()), implied);
        const std::vector<uint8_t> bullet(implied.begin() + 748 + 4 + 8, implied.begin() + 748 + 4 + 24);
        EXPECT_EQ(bullet, (std::vector<uint8_t>{0x05, 0x00, 0x84, 0x14, 0x5A, 0x00, 0x85, 0x23, 0x00, 0x00, 0x84,
                                                0x00, 0x00, 0x00, 0x85, 0x00}));
        std::filesystem::remove_all(m_data.Str());
        std::filesystem::create_directories(m_data.Str());
        m_server.reset();
    }
}

TEST_F(ShootCommand, ShowAndExportTheGunAsItsFileHoldsIt) {
    ASSERT_TRUE(Serve());
    ASSERT_EQ(Ctl("device mouse shoot import 2 " + Input("two.shoot", TwoBullets())).status, 0);
    const CtlRun shown = Ctl("device mouse shoot show 2");
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out.substr(0, shown.out.find('\n', shown.out.find('\n') + 1) + 1),
              "0\tleft\t20\tup\t35\t90\n1\tright\t3\tdown\t7\t100\n");
    EXPECT_NE(shown.out.find("29\tright\t0\tdown\t0\t0\n"), std::string::npos);  // past the file: empty values
    const std::string out = m_data.Str() + "/out.shoot";
    ASSERT_EQ(Ctl("device mouse shoot export 2 " + out).status, 0);
    EXPECT_EQ(ReadFile(out), TwoBullets());
}

TEST_F(ShootCommand, HostileFilesAndBadArgumentsChangeNothing) {
    ASSERT_TRUE(Serve());
    ASSERT_EQ(Ctl("device mouse shoot show 0").status, 0);  // the factory guns in place
    const std::string before = ReadFile(Folder() / "ShootData_3.Shoot");
    std::string longGun = R"({"Events": [)";
    for (int i = 0; i < 181; ++i) {
        longGun += std::string(i ? "," : "") + R"({"Action": "up", "Button": 1, "Delay": 1, "Type": 5})";
    }
    const std::string hostile[] = {
        Input("long.shoot", longGun + "]}"),
        Input("broken.shoot", "{\"Events\": ["),
        Input("types.shoot", R"({"Events": [{"Action": "up", "Button": "9", "Delay": 1, "Type": 5}]})"),
        Input("huge.shoot", "{\"Events\": []}" + std::string(2 * 1024 * 1024, ' ')),
        m_data.Str() + "/missing.shoot",
    };
    for (const std::string& file : hostile) {
        const CtlRun refused = Ctl("device mouse shoot import 3 " + file);
        EXPECT_EQ(refused.status, 1) << file;
        EXPECT_NE(refused.err.find("nothing imported"), std::string::npos) << refused.err;
        EXPECT_EQ(ReadFile(Folder() / "ShootData_3.Shoot"), before);
    }
    for (const char* bad : {"device mouse shoot show 4", "device mouse shoot import 1", "device mouse shoot",
                            "device keyboard shoot write", "device mouse shoot write now"}) {
        EXPECT_EQ(Ctl(bad).status, 2) << bad;
    }

    // A gun file edited by hand past what the mouse holds stops the write before anything is sent.
    std::ofstream(Folder() / "ShootData_3.Shoot", std::ios::binary) << longGun + "]}";
    const CtlRun write = Ctl("device mouse shoot write");
    EXPECT_EQ(write.status, 1);
    EXPECT_NE(write.err.find("gun 3: ShootData_3.Shoot has more than 180 events (181)"), std::string::npos) << write.err;
    EXPECT_EQ(Memory("mouse", 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(ShootCommand, AWriteTheMouseRefusesEndsWithStatusOne) {
    ASSERT_TRUE(Serve());
    ASSERT_EQ(Ctl("device mouse shoot show 0").status, 0);  // first contact over before the fault
    m_server->Control("fault mouse status-ff 50");
    const CtlRun write = Ctl("device mouse shoot write");
    EXPECT_EQ(write.status, 1);
    EXPECT_NE(write.err.find("the mouse did not take the recoil data"), std::string::npos) << write.err;
}

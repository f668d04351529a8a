// Recoil data: the gun files as the panel reads and writes bullets, the device image of the four
// guns, and the checks a gun file passes before it is imported or sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/json_file.h"
#include "config/shoot_store.h"
#include "tests/config/temp_folder.h"

namespace {
// Reads a factory gun file from the source tree as raw bytes. A file that cannot be opened gives
// an empty string.
std::string FactoryFile(int gun) {
    std::ifstream in(std::filesystem::path(PX300_SOURCE_DIR) / "DefaultData" / WideToUtf8(ShootFileName(gun)),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a gun document by storing bullet b at index b through PutBullet, then formats it as the
// store writes files.
std::string GunFile(const std::vector<ShootBullet>& bullets) {
    Json::Value document(Json::objectValue);
    for (size_t b = 0; b < bullets.size(); ++b) {
        PutBullet(document, static_cast<int>(b), bullets[b]);
    }
    return FormatJsonFile(document);
}

// Returns `count` bytes of `block` starting at offset `at`. The caller keeps the range inside the
// block.
std::vector<uint8_t> Bytes(const std::vector<uint8_t>& block, size_t at, size_t count) {
    return std::vector<uint8_t>(block.begin() + static_cast<std::ptrdiff_t>(at),
                                block.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// A store over a temporary user folder and the factory files of the source tree.
class ShootStoreTest : public ::testing::Test {
protected:
    CTempFolder user;
    // The factory folder path ends in "/", which the store expects when it joins file names onto
    // it.
    CShootStore store{user.Path(""), Utf8ToWide((std::filesystem::path(PX300_SOURCE_DIR) / "DefaultData").string() + "/")};
};
}  // namespace

// Each factory gun has 30 bullets of six events each, 180 in total. Bullet b must match the six
// events at b * 6 once rebuilt by BulletEvents.
TEST(ShootFile, FactoryGunsAreThirtyBulletsOfSixEvents) {
    for (int gun = 0; gun < kShootGuns; ++gun) {
        const std::string bytes = FactoryFile(gun);
        EXPECT_EQ(ShootFileProblem(bytes), "") << gun;
        const Json::Value document = ParseJsonText(bytes);
        ASSERT_EQ(ShootEventsOf(document).size(), kMaxShootGunEvents) << gun;
        for (int b = 0; b < kShootBullets; ++b) {
            const std::vector<MacroEvent> expected = BulletEvents(BulletOf(document, b));
            const std::vector<MacroEvent> events = ShootEventsOf(document);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), events.begin() + b * 6)) << gun << "/" << b;
        }
    }
}

TEST(ShootFile, ABulletRoundTripsThroughItsSixEvents) {
    const ShootBullet bullet{20, true, 35, true, 90};
    Json::Value document(Json::objectValue);
    PutBullet(document, 3, bullet);
    EXPECT_EQ(BulletOf(document, 3), bullet);
    // Event 20 is 3 * 6 + 2, the third event of bullet 3, which holds the bullet's first value.
    EXPECT_EQ(document["Events"].size(), 24u);  // bullets 0-2 filled with empty ones, no gap
    EXPECT_EQ(BulletOf(document, 0), ShootBullet{});
    EXPECT_EQ(ShootFileProblem(FormatJsonFile(document)), "");
    const Json::Value& x = document["Events"][20];
    EXPECT_EQ(x["Action"].asString(), "down");
    EXPECT_EQ(x["Button"].asInt(), 20);
    EXPECT_EQ(x["Delay"].asInt(), 5);
    EXPECT_EQ(x["Type"].asInt(), 4);
}

TEST(ShootFile, SavingABulletLeavesTheOthersAlone) {
    Json::Value document = ParseJsonText(FactoryFile(0));
    const Json::Value before = document;
    // Bullet 7 covers events 42-47, so every event outside that window must be unchanged.
    PutBullet(document, 7, ShootBullet{1, false, 2, false, 3});
    for (Json::ArrayIndex i = 0; i < before["Events"].size(); ++i) {
        if (i / 6 != 7) {
            EXPECT_EQ(document["Events"][i], before["Events"][i]) << i;
        }
    }
}

TEST(ShootFile, MissingEntriesReadAsEmptyValues) {
    const char* const documents[] = {
        R"({})",                                              // no Events
        R"({"Events": 5})",                                   // Events no array
        R"({"Events": []})",                                  // too short
        R"({"Events": [1, 2, 3, 4, 5, 6]})",                  // events no objects
        R"({"Events": [{}, {}, {"Action": 7}, {"Button": "x", "Delay": [1]}]})",  // members of wrong types
        R"([1, 2])",                                          // no object at all
    };
    for (const char* text : documents) {
        EXPECT_EQ(BulletOf(ParseJsonText(text), 0), ShootBullet{}) << text;
    }
}

TEST(ShootFile, NumbersKeepTheirLowBits) {
    const Json::Value document = ParseJsonText(
        R"({"Events": [{}, {}, {"Action": "down", "Button": 300}, {"Action": "down", "Button": 257, "Delay": 65537}]})");
    // Buttons keep their low byte and Delay keeps its low 16 bits: 300 gives 44, 257 gives 1 and
    // 65537 gives 1.
    EXPECT_EQ(BulletOf(document, 0), (ShootBullet{44, true, 1, true, 1}));
}

TEST(ShootFile, HostileFilesAreRefused) {
    const std::string event = R"({"Action": "down", "Button": 1, "Delay": 10, "Type": 1})";
    std::string tooMany = R"({"Events": [)";
    // The loop runs kMaxShootGunEvents + 1 times, producing 181 events, one over the limit.
    for (size_t i = 0; i <= kMaxShootGunEvents; ++i) {
        tooMany += (i ? "," : "") + event;
    }
    tooMany += "]}";
    const std::pair<std::string, std::string> cases[] = {
        {"", "is not a JSON object"},
        {"{\"Events\": [", "is not a JSON object"},
        {"[]", "is not a JSON object"},
        {"{}", "has no \"Events\" array"},
        {R"({"Events": {}})", "has no \"Events\" array"},
        {tooMany, "has more than 180 events (181)"},
        {R"({"Events": [7]})", "event 0 is not an object"},
        {R"({"Events": [{"Action": "press", "Button": 1, "Delay": 1, "Type": 1}]})", "event 0 has no \"Action\" \"down\" or \"up\""},
        {R"({"Events": [{"Action": "up", "Button": 256, "Delay": 1, "Type": 1}]})", "event 0 has no \"Button\" 0-255"},
        {R"({"Events": [{"Action": "up", "Button": -1, "Delay": 1, "Type": 1}]})", "event 0 has no \"Button\" 0-255"},
        {R"({"Events": [{"Action": "up", "Button": 1, "Delay": "10", "Type": 1}]})", "event 0 has no \"Delay\" number of 0-65535 milliseconds"},
        {R"({"Events": [{"Action": "up", "Button": 1, "Delay": 65536, "Type": 1}]})", "event 0 has no \"Delay\" number of 0-65535 milliseconds"},
        {R"({"Events": [{"Action": "up", "Button": 1, "Delay": 1, "Type": 10}]})", "event 0 has no known \"Type\" (1, 4 or 5)"},
        {R"({"Events": [{"Action": "up", "Button": 1, "Delay": 1.5, "Type": 1}]})", "event 0 has no \"Delay\" number of 0-65535 milliseconds"},
        {std::string(kMaxShootFileBytes + 1, ' '), "is larger than 1048576 bytes"},
    };
    for (const auto& [bytes, problem] : cases) {
        EXPECT_EQ(ShootFileProblem(bytes), problem) << bytes.substr(0, 80);
    }
    EXPECT_EQ(ShootFileProblem(R"({"Events": []})"), "");  // an empty gun is a gun
}

TEST(ShootBlock, FactoryGunsGiveTheFullImage) {
    ShootGuns guns;
    for (int gun = 0; gun < kShootGuns; ++gun) {
        guns[static_cast<size_t>(gun)] = ShootEventsOf(ParseJsonText(FactoryFile(gun)));
    }
    const ShootBlock block = BuildShootBlock(guns);
    ASSERT_EQ(block.problem, "");
    // 2920 = 24 header bytes + 4 sections × (4-byte count + 180 events × 4 bytes).
    ASSERT_EQ(block.bytes.size(), 2920u);
    // Bytes 2-3 are 0x0B68 = 2920, the block length, little-endian. Bytes 16-23 are the section
    // offsets 24, 748 (0x02EC), 1472 (0x05C0) and 2196 (0x0894).
    EXPECT_EQ(Bytes(block.bytes, 0, 24), (std::vector<uint8_t>{0xAA, 0x55, 0x68, 0x0B, 4, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 24, 0, 0xEC, 0x02, 0xC0, 0x05, 0x94, 0x08}));
    for (size_t section : {24u, 748u, 1472u, 2196u}) {
        EXPECT_EQ(Bytes(block.bytes, section, 4), (std::vector<uint8_t>{180, 0, 0, 0})) << section;
        // An event takes four bytes: a 16-bit little-endian delay, a byte for its type (0x81 or
        // 0x01 here), and the button.
        EXPECT_EQ(Bytes(block.bytes, section + 4, 8), (std::vector<uint8_t>{10, 0, 0x81, 1, 0, 0, 0x01, 1})) << section;
    }
}

TEST(ShootBlock, ABulletsMovementBytes) {
    ShootGuns guns;
    guns[1] = BulletEvents(ShootBullet{20, true, 35, true, 90});
    const ShootBlock block = BuildShootBlock(guns);
    // Only gun 1 has events (six, 24 bytes), and each of the four guns still gets its 4-byte
    // count.
    ASSERT_EQ(block.bytes.size(), 24u + 4 + (4 + 24) + 4 + 4);
    // The section offsets are 24, 28, 56 and 60: the empty gun 0 takes 4 bytes and gun 1 takes 4 +
    // 24.
    EXPECT_EQ(Bytes(block.bytes, 16, 8), (std::vector<uint8_t>{24, 0, 28, 0, 56, 0, 60, 0}));
    // Offset 40 skips gun 1's count and first two events. The delay 5, button 20 (0x14), delay 90
    // (0x5A) and 35 (0x23) appear with type bytes 0x84 and 0x85.
    EXPECT_EQ(Bytes(block.bytes, 28 + 4 + 8, 16), (std::vector<uint8_t>{0x05, 0x00, 0x84, 0x14, 0x5A, 0x00, 0x85, 0x23,
                                                                        0x00, 0x00, 0x84, 0x00, 0x00, 0x00, 0x85, 0x00}));
}

TEST(ShootBlock, LengthsAndLimits) {
    struct Case {
        std::array<size_t, kShootGuns> events;
        size_t length;  // 0: refused
    };
    // An empty image is 24 + 4 × 4 = 40 bytes, and six events add 24 bytes to make 64. More than
    // 180 events in any one gun refuses the whole block.
    const Case cases[] = {
        {{0, 0, 0, 0}, 40},
        {{6, 0, 0, 0}, 64},
        {{180, 180, 180, 180}, 2920},
        {{181, 0, 0, 0}, 0},
        {{0, 0, 0, 5000}, 0},
    };
    for (const Case& c : cases) {
        ShootGuns guns;
        for (size_t g = 0; g < guns.size(); ++g) {
            guns[g].assign(c.events[g], MacroEvent{kMacroMoveY, 1, true, 1});
        }
        const ShootBlock block = BuildShootBlock(guns);
        EXPECT_EQ(block.bytes.size(), c.length);
        // A refused block has no bytes and a non-empty problem. An accepted block has bytes and no
        // problem.
        EXPECT_EQ(block.problem.empty(), c.length != 0) << block.problem;
    }
}

TEST_F(ShootStoreTest, BrokenUserFilesComeBackFromTheFactory) {
    user.Write("ShootData_1.Shoot", "{not json");
    user.Write("ShootData_2.Shoot", GunFile({{9, false, 9, false, 9}}));
    // Missing files 0 and 3 and broken file 1 are copied from the factory, and the valid file 2 is
    // kept. The return of 0 means no gun was left without a valid file.
    EXPECT_EQ(store.RestoreBrokenGuns(), 0);
    EXPECT_EQ(user.Read("ShootData_0.Shoot"), FactoryFile(0));
    EXPECT_EQ(user.Read("ShootData_1.Shoot"), FactoryFile(1));
    EXPECT_EQ(store.Bullet(2, 0), (ShootBullet{9, false, 9, false, 9}));  // valid: kept
    EXPECT_EQ(user.Read("ShootData_3.Shoot"), FactoryFile(3));
}

TEST_F(ShootStoreTest, AMissingFactoryFileLeavesTheUsersFile) {
    CShootStore orphan(user.Path(""), user.Path("nowhere/"));
    user.Write("ShootData_0.Shoot", "{broken");
    // With no factory folder nothing can be restored, so the missing files and the broken one are
    // all counted, and the broken bytes stay on disk.
    EXPECT_EQ(orphan.RestoreBrokenGuns(), kShootGuns);
    EXPECT_EQ(user.Read("ShootData_0.Shoot"), "{broken");
    EXPECT_FALSE(orphan.ResetGun(0));
}

TEST_F(ShootStoreTest, SaveResetImportExport) {
    ASSERT_EQ(store.RestoreBrokenGuns(), 0);
    // Bullet 29 is the last of 30, and the last value 300 is kept beyond one byte.
    EXPECT_TRUE(store.SaveBullet(2, 29, {1, true, 2, false, 300}));
    EXPECT_EQ(store.Bullet(2, 29), (ShootBullet{1, true, 2, false, 300}));
    // Bullet 30 and gun 4 are out of range, so both saves are refused.
    EXPECT_FALSE(store.SaveBullet(2, 30, {}));
    EXPECT_FALSE(store.SaveBullet(4, 0, {}));
    EXPECT_TRUE(store.ResetGun(2));
    EXPECT_EQ(user.Read("ShootData_2.Shoot"), FactoryFile(2));

    const std::string imported = GunFile({{5, true, 6, true, 7}});
    EXPECT_EQ(store.ImportGun(1, imported), "");
    // An accepted import is stored byte for byte as given, not reformatted.
    EXPECT_EQ(store.FileBytes(1), imported);  // byte for byte
    EXPECT_EQ(store.ImportGun(1, "{}"), "the file has no \"Events\" array");
    EXPECT_EQ(store.FileBytes(1), imported);  // a refused file changes nothing
    EXPECT_EQ(store.ImportGun(7, imported), "there is no gun 7 (guns 0-3)");
}

TEST_F(ShootStoreTest, ABlockNamesTheGunItCannotTake) {
    ASSERT_EQ(store.RestoreBrokenGuns(), 0);
    EXPECT_EQ(store.Block().bytes.size(), 2920u);
    std::string longGun = R"({"Events": [)";
    for (size_t i = 0; i < 200; ++i) {
        longGun += std::string(i ? "," : "") + R"({"Action": "up", "Button": 1, "Delay": 1, "Type": 5})";
    }
    user.Write("ShootData_3.Shoot", longGun + "]}");
    // Block rebuilds from the user files on each call. One gun over the limit empties the bytes
    // and names both the gun and its file.
    const ShootBlock block = store.Block();
    EXPECT_TRUE(block.bytes.empty());
    EXPECT_EQ(block.problem, "gun 3: ShootData_3.Shoot has more than 180 events (200)");
    std::filesystem::remove(user.Utf8Path("ShootData_0.Shoot"));
    // A deleted gun file is reported as not a JSON object, the same as an empty one.
    EXPECT_EQ(store.Block().problem, "gun 0: ShootData_0.Shoot is not a JSON object");
}

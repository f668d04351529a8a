#include "config/user_effects.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/basic_profiledata.h"
#include "config/json_file.h"
#include "tests/config/temp_folder.h"

namespace {

// The real files, with every path the profile reads remembered.
class CRecordingFiles : public CFileAccess {
public:
    std::string Read(const std::wstring& path) override {
        reads.push_back(path);
        return DiskFiles().Read(path);
    }
    bool HoldsUnreadable(const std::wstring& path) override { return DiskFiles().HoldsUnreadable(path); }
    bool Replace(const std::wstring& path, std::string_view bytes) override { return DiskFiles().Replace(path, bytes); }
    void CreateFolderOf(const std::wstring& path) override { DiskFiles().CreateFolderOf(path); }
    bool Remove(const std::wstring& path) override { return DiskFiles().Remove(path); }

    std::vector<std::wstring> reads;
};

constexpr const char* kSteps = R"({"LEDEffectList": [{"LEDREGMode": 1, "Time": 500}]})";

}  // namespace

TEST(UserEffects, ReadsTheNamesAndGuidsOfOneEntry) {
    const Json::Value config = ParseJsonText(R"({"LightInfo": [[{"LightName": "Fire", "Guid": "{A}"}],
        [{"LightName": "Ice"}, 5, {"Guid": "{B}", "LightName": 7}]]})");
    EXPECT_EQ(ReadUserEffects(config, 0), (std::vector<UserEffectEntry>{{L"Fire", L"{A}"}}));
    EXPECT_EQ(ReadUserEffects(config, 1), (std::vector<UserEffectEntry>{{L"Ice", L""}, {L"", L""}, {L"", L"{B}"}}));
    EXPECT_TRUE(ReadUserEffects(config, 2).empty());
    EXPECT_TRUE(ReadUserEffects(config, -1).empty());
    EXPECT_TRUE(ReadUserEffects(Json::Value(), 0).empty());
}

TEST(UserEffects, OnlyPlainGuidsNameAStepFile) {
    for (const wchar_t* good : {L"{3F2504E0-4F89-11D3}", L"abc", L"a.b"}) {
        EXPECT_TRUE(IsEffectGuid(good)) << good;
        EXPECT_EQ(EffectStepFile(L"/f/", good), std::wstring(L"/f/") + good + L".light");
    }
    for (const wchar_t* bad : {L"", L".", L"..", L"../x", L"..\\x", L"a/b", L"/abs", L"a\\b", L".hidden", L"a..b"}) {
        EXPECT_FALSE(IsEffectGuid(bad)) << bad;
        EXPECT_EQ(EffectStepFile(L"/f/", bad), L"") << bad;
    }
    EXPECT_FALSE(IsEffectGuid(std::wstring(L"a\0b", 3)));
}

// A Guid holding "../" or a path separator opens no file, even when a valid step file waits at the
// place it points to.
TEST(UserEffects, AnEscapingGuidOpensNoFile) {
    CTempFolder folder;
    std::filesystem::create_directories(folder.Utf8Path("effects/sub"));
    folder.Write("effects/velmor_light.config", R"({"LightInfo": [[{"Guid": "../outside"}, {"Guid": "sub/inner"},
        {"Guid": "..\\outside"}, {"Guid": "/abs"}, {"Guid": ".hidden"}, {"Guid": "good"}]]})");
    folder.Write("outside.light", kSteps);
    folder.Write("effects/sub/inner.light", kSteps);
    folder.Write("effects/.hidden.light", kSteps);
    folder.Write("effects/good.light", kSteps);
    CRecordingFiles files;
    CBasicProfiledata profile(files);
    profile.LoadLightConfig(folder.Path("effects/velmor_light.config"));
    files.reads.clear();
    for (int entry = 0; entry < 5; ++entry) {
        EXPECT_TRUE(profile.ReadEffectSteps(0, entry).empty()) << entry;
    }
    EXPECT_TRUE(files.reads.empty()) << "opened " << WideToUtf8(files.reads.front());
    ASSERT_EQ(profile.ReadEffectSteps(0, 5).size(), 1u);  // the plain Guid in the same folder is read
    EXPECT_EQ(files.reads, (std::vector<std::wstring>{folder.Path("effects/good.light")}));
}

TEST(UserEffects, AddedEffectsAppendToTheirEntry) {
    Json::Value config = ParseJsonText(R"({"LightInfo": [[{"LightName": "a", "Guid": "g1"}], 4]})");
    ASSERT_TRUE(AddUserEffect(config, 0, L"b", L"g2"));
    ASSERT_TRUE(AddUserEffect(config, 1, L"c", L"g3"));  // a damaged entry becomes a list
    ASSERT_TRUE(AddUserEffect(config, 3, L"d", L"g4"));
    EXPECT_EQ(ReadUserEffects(config, 0), (std::vector<UserEffectEntry>{{L"a", L"g1"}, {L"b", L"g2"}}));
    EXPECT_EQ(ReadUserEffects(config, 1), (std::vector<UserEffectEntry>{{L"c", L"g3"}}));
    EXPECT_EQ(ReadUserEffects(config, 3), (std::vector<UserEffectEntry>{{L"d", L"g4"}}));
    const Json::Value before = config;
    EXPECT_FALSE(AddUserEffect(config, -1, L"x", L"y"));
    EXPECT_FALSE(AddUserEffect(config, 1 << 20, L"x", L"y"));
    EXPECT_EQ(config, before);
    EXPECT_TRUE(IsEffectDocument(ParseJsonText(kSteps)));
    EXPECT_TRUE(IsEffectDocument(ParseJsonText(R"({"LEDEffectList": []})")));
    EXPECT_FALSE(IsEffectDocument(ParseJsonText(R"({"LEDEffectList": {}})")));
    EXPECT_FALSE(IsEffectDocument(ParseJsonText("[1]")));
    EXPECT_FALSE(IsEffectDocument(Json::Value()));
}

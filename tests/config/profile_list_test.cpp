// A device's profile list: creation on first start, the names new profiles get, the selection after a
// deletion, rename results, reset, and that no operation loses a profile: every refused or failing
// operation leaves the folder's files exactly as they were.
#include "config/profile_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "config/json_file.h"
#include "config/profile_import.h"
#include "config/profile_names.h"
#include "tests/config/temp_folder.h"

namespace {
using Files = std::map<std::string, std::string>;

constexpr const char* kDefault =
    R"({"Device": [{"LightInfo": {"Red": 7}, "CustomEQNameInfo": [{"Name": "factory"}]}]})";

// The real files, except that writes of paths ending in one text fail (a full disk there).
class CFailingFiles : public CFileAccess {
public:
    std::wstring failing;
    std::string Read(const std::wstring& path) override { return DiskFiles().Read(path); }
    bool HoldsUnreadable(const std::wstring& path) override { return DiskFiles().HoldsUnreadable(path); }
    bool Replace(const std::wstring& path, std::string_view bytes) override {
        const bool fails = !failing.empty() && path.size() >= failing.size() &&
                           path.compare(path.size() - failing.size(), failing.size(), failing) == 0;
        return !fails && DiskFiles().Replace(path, bytes);
    }
    void CreateFolderOf(const std::wstring& path) override { DiskFiles().CreateFolderOf(path); }
    bool Remove(const std::wstring& path) override { return DiskFiles().Remove(path); }
};

class ProfileListTest : public ::testing::Test {
protected:
    ProfileListTest() : m_list(m_folder.Path(""), m_folder.Path("default.Json"), m_files) {
        m_folder.Write("default.Json", kDefault);
        // Every identifier is made in the same millisecond.
        m_list.SetClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50)); });
    }

    // A list of profiles with these names (the first made by Load).
    void Make(std::initializer_list<const wchar_t*> names) {
        ASSERT_TRUE(m_list.Load());
        ASSERT_EQ(m_list.Rename(0, *names.begin()), ProfileResult::Done);
        for (auto name = names.begin() + 1; name != names.end(); ++name) {
            ASSERT_EQ(m_list.Add(*name), ProfileResult::Done);
        }
    }

    Files Snapshot() const {
        Files files;
        for (const std::string& name : m_folder.Names()) {
            files[name] = m_folder.Read(name);
        }
        return files;
    }

    Json::Value ProfileAt(int index) const { return LoadJsonFile(m_list.ProfilePathAt(index)); }

    CTempFolder m_folder;
    CFailingFiles m_files;
    CProfileList m_list;
};
}  // namespace

TEST_F(ProfileListTest, ListThatIsNoJsonIsKeptAsideWhenReplaced) {
    m_folder.Write("ProfileList.ini", "{\"profilelist\": [ hand-edited typo");
    ASSERT_TRUE(m_list.Load());
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_folder.Read("ProfileList.ini.bad"), "{\"profilelist\": [ hand-edited typo");
}

TEST_F(ProfileListTest, ListThatCannotBeReadIsNeverReplaced) {
    // Larger than the reader takes (sparse, so it costs no disk).
    m_folder.Write("ProfileList.ini", "{}");
    std::filesystem::resize_file(m_folder.Utf8Path("ProfileList.ini"), kMaxJsonFileBytes + 1);
    EXPECT_FALSE(m_list.Load());
    EXPECT_EQ(std::filesystem::file_size(m_folder.Utf8Path("ProfileList.ini")), kMaxJsonFileBytes + 1);
}

TEST_F(ProfileListTest, FirstStartMakesProfile1FromTheFactoryProfile) {
    ASSERT_TRUE(m_list.Load());
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.NameAt(0), L"profile1");
    EXPECT_EQ(m_list.Selected(), 0);
    const Json::Value profile = ProfileAt(0);
    EXPECT_EQ(profile["profilename"].asString(), "profile1");
    EXPECT_EQ(Utf8ToWide(profile["profileUUID"].asString()), m_list.UuidAt(0));
    EXPECT_EQ(profile["Device"][0]["LightInfo"]["Red"].asInt(), 7);
    EXPECT_EQ(LoadJsonFile(m_folder.Path("ProfileList.ini"))["profileselect"].asInt(), 0);
}

TEST(ProfileNames, NewCopyAndImportNames) {
    struct Case {
        std::vector<std::wstring> names;
        std::wstring (*next)(const std::vector<std::wstring>&, const std::wstring&);
        std::wstring base;
        std::wstring expected;
    };
    const auto fresh = [](const std::vector<std::wstring>& names, const std::wstring&) {
        return NextNewProfileName(names);
    };
    const Case cases[] = {
        {{L"profile1", L"profile2"}, fresh, L"", L"profile3"},
        {{L"Profile1"}, fresh, L"", L"profile2"},
        {{L"profile2", L"PROFILE1"}, fresh, L"", L"profile3"},
        {{L"game"}, NextCopyName, L"game", L"game copy"},
        {{L"game", L"game copy"}, NextCopyName, L"game", L"game copy copy"},
        {{L"game", L"GAME COPY"}, NextCopyName, L"game", L"game copy copy"},
        {{}, NextImportName, L"set", L"set"},
        {{L"set"}, NextImportName, L"set", L"set(1)"},
        {{L"set", L"set(1)"}, NextImportName, L"set", L"set(1)(2)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.next(c.names, c.base), c.expected) << WideToUtf8(c.expected);
    }
    EXPECT_EQ(TrimmedProfileName(L" \t  "), L"");
    EXPECT_EQ(TrimmedProfileName(L"  a b "), L"a b");
}

TEST_F(ProfileListTest, NewProfilesAreNamedAndMadeFromTheFactoryWithoutChangingTheSelection) {
    Make({L"Profile1"});
    ASSERT_EQ(m_list.Add(), ProfileResult::Done);
    ASSERT_EQ(m_list.Add(), ProfileResult::Done);
    EXPECT_EQ(m_list.Names(), (std::vector<std::wstring>{L"Profile1", L"profile2", L"profile3"}));
    EXPECT_EQ(m_list.Selected(), 0);
    // Made within one millisecond, each still has its own file.
    EXPECT_NE(m_list.UuidAt(1), m_list.UuidAt(0));
    EXPECT_NE(m_list.UuidAt(2), m_list.UuidAt(1));
    EXPECT_EQ(ProfileAt(2)["profilename"].asString(), "profile3");
    EXPECT_EQ(ProfileAt(2)["Device"][0]["LightInfo"]["Red"].asInt(), 7);
    EXPECT_EQ(m_folder.Names().size(), 5u);  // default, list, three profiles
}

TEST_F(ProfileListTest, FiftyProfilesAtMost) {
    Make({L"profile1"});
    for (int i = 1; i < CProfileList::kMaxProfiles; ++i) {
        ASSERT_EQ(m_list.Add(), ProfileResult::Done);
    }
    const Files before = Snapshot();
    EXPECT_EQ(m_list.Add(), ProfileResult::Full);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProfileListTest, CopyTakesTheSourceFileUnderANewName) {
    Make({L"game", L"game copy"});
    Json::Value source = ProfileAt(0);
    source["Device"][0]["LightInfo"]["Red"] = 99;
    ASSERT_EQ(WriteJsonFile(m_list.ProfilePathAt(0), source), 1);
    ASSERT_EQ(m_list.Copy(0), ProfileResult::Done);
    EXPECT_EQ(m_list.NameAt(2), L"game copy copy");
    EXPECT_EQ(m_list.Selected(), 0);
    const Json::Value copy = ProfileAt(2);
    EXPECT_EQ(copy["Device"][0]["LightInfo"]["Red"].asInt(), 99);
    EXPECT_EQ(copy["profilename"].asString(), "game copy copy");
    EXPECT_EQ(Utf8ToWide(copy["profileUUID"].asString()), m_list.UuidAt(2));
}

TEST_F(ProfileListTest, ImportIsNamedAfterTheFileAndGetsItsOwnIdentifier) {
    Make({L"set", L"set(1)"});
    // The file's own identifier would name a file outside the folder: it is never used.
    m_folder.Write("set.json", R"({"profilename": "x", "profileUUID": "../../escape",
                                  "Device": [{"LightInfo": {"Red": 5}}], "Extra": 1})");
    std::string problem;
    ASSERT_EQ(m_list.Import(m_folder.Path("set.json"), problem), ProfileResult::Done) << problem;
    EXPECT_EQ(m_list.NameAt(2), L"set(1)(2)");
    const Json::Value imported = ProfileAt(2);
    EXPECT_EQ(imported["Device"][0]["LightInfo"]["Red"].asInt(), 5);
    EXPECT_EQ(imported["Extra"].asInt(), 1);
    EXPECT_EQ(Utf8ToWide(imported["profileUUID"].asString()), m_list.UuidAt(2));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_folder.Utf8Path("")).parent_path().parent_path() /
                                         "escape.Json"));
}

TEST_F(ProfileListTest, DeletingMovesTheSelectionAndRemovesTheFile) {
    struct Case {
        int selected, deleted, next;
    };
    for (const Case c : {Case{0, 0, 0}, Case{2, 2, 1}, Case{1, 1, 0}, Case{2, 0, 1}, Case{0, 2, 0}}) {
        CTempFolder folder;
        folder.Write("default.Json", kDefault);
        CProfileList list(folder.Path(""), folder.Path("default.Json"));
        ASSERT_TRUE(list.Load());
        ASSERT_EQ(list.Add(), ProfileResult::Done);
        ASSERT_EQ(list.Add(), ProfileResult::Done);
        ASSERT_EQ(list.Select(c.selected), ProfileResult::Done);
        const std::wstring file = list.ProfilePathAt(c.deleted);
        const std::wstring next = list.NameAt(c.next < c.deleted ? c.next : c.next + 1);
        ASSERT_EQ(list.Remove(c.deleted), ProfileResult::Done);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Selected(), c.next) << c.selected << " " << c.deleted;
        EXPECT_EQ(list.NameAt(list.Selected()), next);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file)));
        CProfileList reread(folder.Path(""), folder.Path("default.Json"));
        ASSERT_TRUE(reread.Load());
        EXPECT_EQ(reread.Selected(), c.next);
    }
}

TEST_F(ProfileListTest, RenameResults) {
    Make({L"game", L"work"});
    struct Case {
        const wchar_t* name;
        ProfileResult result;
        const wchar_t* after;
    };
    const Case cases[] = {
        {L"   ", ProfileResult::EmptyName, L"game"},
        {L"WORK", ProfileResult::NameTaken, L"game"},
        {L"GAME", ProfileResult::Done, L"GAME"},
        {L"play", ProfileResult::Done, L"play"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_list.Rename(0, c.name), c.result) << WideToUtf8(c.name);
        EXPECT_EQ(m_list.NameAt(0), c.after);
    }
    EXPECT_EQ(ProfileAt(0)["profilename"].asString(), "play");
}

TEST_F(ProfileListTest, ResetKeepsTheCustomEqualiserOnlyForTheHeadset) {
    for (const bool headset : {true, false}) {
        Make({L"mine"});
        Json::Value own = ProfileAt(0);
        own["Device"][0]["LightInfo"]["Red"] = 1;
        own["Device"][0]["CustomEQNameInfo"][0]["Name"] = "bass";
        own["Device"][0]["CustomEQHzValueInfo"][0][0]["value"] = 6;
        ASSERT_EQ(WriteJsonFile(m_list.ProfilePathAt(0), own), 1);
        ASSERT_EQ(m_list.Reset(0, headset), ProfileResult::Done);
        const Json::Value reset = ProfileAt(0);
        EXPECT_EQ(reset["Device"][0]["LightInfo"]["Red"].asInt(), 7);
        EXPECT_EQ(reset["profilename"].asString(), "mine");
        EXPECT_EQ(Utf8ToWide(reset["profileUUID"].asString()), m_list.UuidAt(0));
        EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"][0]["Name"].asString(), headset ? "bass" : "factory");
        EXPECT_EQ(reset["Device"][0].isMember("CustomEQHzValueInfo"), headset);
    }
}

// --- no operation loses a profile ---

TEST_F(ProfileListTest, NameClashesAndTheLastProfileChangeNoFile) {
    Make({L"game", L"work"});
    const Files before = Snapshot();
    EXPECT_EQ(m_list.Rename(1, L"Game"), ProfileResult::NameTaken);
    EXPECT_EQ(m_list.Copy(0, L"WORK"), ProfileResult::NameTaken);
    EXPECT_EQ(m_list.Add(L"work"), ProfileResult::NameTaken);
    EXPECT_EQ(m_list.Copy(0, L"  "), ProfileResult::EmptyName);
    EXPECT_EQ(Snapshot(), before);

    ASSERT_EQ(m_list.Remove(1), ProfileResult::Done);
    const Files one = Snapshot();
    EXPECT_EQ(m_list.Remove(0), ProfileResult::LastProfile);
    EXPECT_EQ(Snapshot(), one);
}

TEST_F(ProfileListTest, DamagedImportsChangeNoFile) {
    Make({L"game"});
    const std::string large = R"({"profilename": "a", "profileUUID": "b", "Device": [{"Pad": ")" +
                              std::string(kMaxProfileImportBytes, 'x') + R"("}]})";
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"truncated", R"({"profilename": "a", "profileUUID": "b", "Device": [{"Light)"},
        {"array", R"([{"Device": [{}]}])"},
        {"nameless", R"({"profileUUID": "b", "Device": [{}]})"},
        {"no device", R"({"profilename": "a", "profileUUID": "b"})"},
        {"empty device", R"({"profilename": "a", "profileUUID": "b", "Device": []})"},
        {"device of numbers", R"({"profilename": "a", "profileUUID": "b", "Device": [3]})"},
        {"too large", large},
    };
    for (const auto& [what, bytes] : damaged) {
        m_folder.Write("in.json", bytes);
        const Files before = Snapshot();
        std::string problem;
        EXPECT_EQ(m_list.Import(m_folder.Path("in.json"), problem), ProfileResult::NotAProfile) << what;
        EXPECT_FALSE(problem.empty()) << what;
        EXPECT_EQ(Snapshot(), before) << what;
    }
    std::string problem;
    EXPECT_EQ(m_list.Import(m_folder.Path("missing.json"), problem), ProfileResult::NotAProfile);
}

TEST_F(ProfileListTest, WritesThatFailLeaveEveryFileAsItWas) {
    Make({L"game", L"work"});
    m_folder.Write("in.json", R"({"profilename": "a", "profileUUID": "b", "Device": [{}]})");
    const Files before = Snapshot();
    std::string problem;
    // The list cannot be written: the new profile file written before it goes again.
    m_files.failing = L"ProfileList.ini";
    EXPECT_EQ(m_list.Add(), ProfileResult::CannotWrite);
    EXPECT_EQ(m_list.Copy(0), ProfileResult::CannotWrite);
    EXPECT_EQ(m_list.Import(m_folder.Path("in.json"), problem), ProfileResult::CannotWrite);
    EXPECT_EQ(m_list.Remove(1), ProfileResult::CannotWrite);
    EXPECT_EQ(m_list.Rename(1, L"play"), ProfileResult::CannotWrite);
    EXPECT_EQ(m_list.Select(1), ProfileResult::CannotWrite);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m_list.Names(), (std::vector<std::wstring>{L"game", L"work"}));
    // No profile file can be written: the list never names one that is not there.
    m_files.failing = L".Json";
    EXPECT_EQ(m_list.Add(), ProfileResult::CannotWrite);
    EXPECT_EQ(m_list.Copy(0), ProfileResult::CannotWrite);
    EXPECT_EQ(m_list.Reset(0, false), ProfileResult::CannotWrite);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProfileListTest, AFileInTheWayOrAnUnreadableListChangesNothing) {
    Make({L"game", L"work"});
    std::filesystem::create_directory(m_folder.Utf8Path("out.json"));
    const Files before = Snapshot();
    EXPECT_EQ(m_list.Export(0, m_folder.Path("out.json")), ProfileResult::CannotWrite);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Utf8Path("out.json")));
    // The list file turned into something that cannot be read: no operation acts on a list it
    // cannot see.
    std::filesystem::rename(m_folder.Utf8Path("ProfileList.ini"), m_folder.Utf8Path("list.keep"));
    std::filesystem::create_directory(m_folder.Utf8Path("ProfileList.ini"));
    EXPECT_EQ(m_list.Add(), ProfileResult::CannotRead);
    EXPECT_EQ(m_list.Remove(0), ProfileResult::CannotRead);
    std::filesystem::remove(m_folder.Utf8Path("ProfileList.ini"));
    std::filesystem::rename(m_folder.Utf8Path("list.keep"), m_folder.Utf8Path("ProfileList.ini"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProfileListTest, AHostileIdentifierInTheListNamesNoFile) {
    m_folder.Write("ProfileList.ini", R"({"profilelist": [{"profilename": "a", "profileUUID": "../a"},
                                                          {"profilename": "b", "profileUUID": "b"}],
                                         "profileselect": 0})");
    m_folder.Write("b.Json", kDefault);
    ASSERT_TRUE(m_list.Load());
    EXPECT_EQ(m_list.ProfilePathAt(0), L"");
    ASSERT_EQ(m_list.Remove(0), ProfileResult::Done);
    EXPECT_EQ(m_list.Names(), (std::vector<std::wstring>{L"b"}));
    EXPECT_EQ(m_list.Reset(0, false), ProfileResult::Done);
}

TEST_F(ProfileListTest, FirstStartThatCannotWriteTheProfileWritesNoList) {
    m_files.failing = L".Json";
    EXPECT_FALSE(m_list.Load());
    EXPECT_FALSE(m_folder.Exists("ProfileList.ini"));  // it would name a file that is not there
}

TEST_F(ProfileListTest, AFileTwoEntriesNameStaysUntilTheLastOfThemGoes) {
    m_folder.Write("ProfileList.ini", R"({"profilelist": [{"profilename": "a", "profileUUID": "same"},
                                                          {"profilename": "b", "profileUUID": "same"}],
                                         "profileselect": 0})");
    m_folder.Write("same.Json", kDefault);
    ASSERT_TRUE(m_list.Load());
    ASSERT_EQ(m_list.Remove(1), ProfileResult::Done);
    EXPECT_EQ(m_folder.Read("same.Json"), kDefault);
}

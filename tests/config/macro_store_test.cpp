// The macro list and macro files on disk: naming, renaming, removal with the keys of every profile
// renumbered, and imports of damaged or hostile files, which must leave every file as it was.
#include <gtest/gtest.h>

#include <map>

#include "config/json_file.h"
#include "config/macro_store.h"
#include "tests/config/temp_folder.h"

namespace {
// Reads every file of the folder into a map from name to contents, so two snapshots compared show
// that a refused operation created, changed or deleted no file.
std::map<std::string, std::string> Snapshot(const CTempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.Names()) {
        files[name] = folder.Read(name);
    }
    return files;
}

// Builds list text with one entry per name and Guid "g" plus its position, so {"Reload", "Jump"}
// gets Guids g0 and g1; names go in unescaped, so they must hold no quote or backslash.
std::string ListOf(const std::vector<std::string>& names) {
    std::string text = R"({"MacroInfo": [)";
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i ? "," : "") + std::string(R"({"MacroName": ")") + names[i] + R"(", "Guid": "g)" +
                std::to_string(i) + R"("})";
    }
    return text + "]}";
}

// Wraps already-formatted event text as the only member of an "Events" array: Event("7") gives
// {"Events": [7]}.
std::string Event(const std::string& members) {
    return R"({"Events": [)" + members + "]}";
}

// One event that passes every import check: a known Action, a Button within 0-255, Type 10 and its
// Delay as text; each damaged case below alters one of these.
constexpr const char* kGoodEvent = R"({"Action": "down", "Button": 4, "Type": 10, "Delay": "20"})";
}  // namespace

TEST(MacroStore, NewMacrosTakeTheFirstFreeNumber) {
    struct Case {
        std::vector<std::wstring> names;
        std::wstring next;
    };
    // The name takes the lowest N with no macro_N listed, compared without case: with MACRO_1 and
    // Macro_3 listed, 2 is the first gap.
    const Case cases[] = {
        {{}, L"macro_1"},
        {{L"macro_1", L"macro_2"}, L"macro_3"},
        {{L"macro_2"}, L"macro_1"},
        {{L"MACRO_1", L"Macro_3"}, L"macro_2"},  // ignoring case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextMacroName(c.names), c.next);
    }
}

TEST(MacroStore, DelaysReadFromFilesStayWithinSixteenBits) {
    struct Case {
        const char* delay;
        uint16_t ms;
    };
    // A delay past 65535 waits the longest the device can, never its low 16 bits (70000 would be 4464).
    const Case cases[] = {{"", 0}, {"x", 0}, {"20", 20}, {"20ms", 20}, {"65535", 65535}, {"65536", 65535},
                          {"70000", 65535}, {"99999999999999999999", 65535}, {"-5", 0}};
    // Leading digits are read and the rest ignored, so "20ms" gives 20; text that does not start
    // with a digit, such as "" or "-5", reads as 0, and longer runs of digits stop at 65535.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseMacroDelay(c.delay), c.ms) << c.delay;
    }
    // Reading an event just leaves 0 for a numeric Delay, while Import below refuses the whole
    // file for it.
    EXPECT_EQ(MacroEventOf(ParseJsonText(R"({"Action": "down", "Delay": 70000})")).delay, 0);  // not text
}

TEST(MacroStore, AddsUpToFiftyMacros) {
    CTempFolder folder;
    CMacroStore store(folder.Path(""));
    // Add returns each new entry's index in order, from 0 up to kMaxMacros - 1.
    for (size_t i = 0; i < kMaxMacros; ++i) {
        ASSERT_EQ(store.Add(), i);
    }
    const auto before = Snapshot(folder);
    // At the limit Add returns no index and, as the snapshot shows, writes no file, not even the
    // list.
    EXPECT_EQ(store.Add(), std::nullopt);
    EXPECT_EQ(Snapshot(folder), before);
    const std::vector<MacroEntry> entries = store.Entries();
    ASSERT_EQ(entries.size(), kMaxMacros);
    // Names come from NextMacroName, so the fiftieth entry is macro_50; its Guid must serve as a
    // visible file stem, and two entries get different Guids.
    EXPECT_EQ(entries[49].name, L"macro_50");
    EXPECT_TRUE(IsVisibleFileStem(entries[49].guid));
    EXPECT_NE(entries[0].guid, entries[1].guid);
}

TEST(MacroStore, RenameRules) {
    CTempFolder folder;
    folder.Write("macro.config", ListOf({"Reload", "Jump"}));
    CMacroStore store(folder.Path(""));
    // Rename refuses an empty name, a name another entry holds in any case, and an index past the
    // list, here 2 with two entries.
    EXPECT_EQ(store.Rename(0, L""), CMacroStore::Renamed::Empty);
    EXPECT_EQ(store.Rename(0, L"JUMP"), CMacroStore::Renamed::Duplicate);
    EXPECT_EQ(store.Rename(2, L"x"), CMacroStore::Renamed::NoMacro);
    // The duplicate check skips the macro being renamed, so changing the case of its own name
    // succeeds; a non-ASCII name is kept as given.
    EXPECT_EQ(store.Rename(0, L"RELOAD"), CMacroStore::Renamed::Done);  // its own name in other case
    EXPECT_EQ(store.Rename(1, L"Sprünge"), CMacroStore::Renamed::Done);
    EXPECT_EQ(store.Names(), (std::vector<std::wstring>{L"RELOAD", L"Sprünge"}));
}

TEST(MacroStore, EventsRoundTripThroughTheMacroFile) {
    CTempFolder folder;
    CMacroStore store(folder.Path(""));
    ASSERT_EQ(store.Add(), 0u);
    const std::vector<MacroEvent> events = {{kMacroKey, 4, true, 20}, {kMacroMoveY, 255, false, 65535}};
    ASSERT_TRUE(store.SaveEvents(0, events));
    EXPECT_EQ(store.Events(0), events);
    // On disk the file records Version 64 and the list's name, writes each delay as decimal text
    // even at 65535, and writes an event with down false as Action "up".
    const Json::Value document = LoadJsonFile(store.MacroPath(0));
    EXPECT_EQ(document["Version"].asInt(), 64);
    EXPECT_EQ(document["MacroName"].asString(), "macro_1");
    EXPECT_EQ(document["Events"][1]["Delay"].asString(), "65535");
    EXPECT_EQ(document["Events"][1]["Action"].asString(), "up");
}

TEST(MacroStore, GuidsThatLeaveTheFolderNameNoFile) {
    CTempFolder folder;
    folder.Write("outside.mac", "keep");
    const char* guids[] = {"../outside", "/tmp/outside", "..", ".hidden", "a/b", "", "sub\\\\x"};
    std::string list = R"({"MacroInfo": [)";
    for (size_t i = 0; i < std::size(guids); ++i) {
        list += (i ? "," : "") + std::string(R"({"MacroName": "m)") + std::to_string(i) + R"(", "Guid": ")" +
                guids[i] + R"("})";
    }
    folder.Write("macro.config", list + "]}");
    CMacroStore store(folder.Path("sub/"));
    CMacroStore same(folder.Path(""));
    for (size_t i = 0; i < std::size(guids); ++i) {
        // For each of these Guids the store builds no path, refuses to save events and reads no
        // bytes.
        EXPECT_EQ(same.MacroPath(i), L"") << guids[i];
        EXPECT_FALSE(same.SaveEvents(i, {{kMacroKey, 4, true, 0}})) << guids[i];
        EXPECT_EQ(same.FileBytes(i), std::nullopt) << guids[i];
    }
    // Remove still reports success, and outside.mac keeps the contents it was written with.
    EXPECT_TRUE(same.Remove(0));
    EXPECT_EQ(folder.Read("outside.mac"), "keep");
}

TEST(MacroStore, RemovingAMacroRenumbersTheKeysOfEveryProfile) {
    CTempFolder folder;
    CMacroStore store(folder.Path(""));
    for (int i = 0; i < 3; ++i) {
        store.Add();
    }
    const std::wstring second = store.MacroPath(1);
    // Two profiles: keys on macros 0, 1 and 2; the second profile uses no macro 1 or above.
    const auto key = [](int type, int data1, int factory) {
        return "{\"Assignment\": " + std::to_string(type * 65536 + data1 * 256) +
               ", \"DefaultAssignment\": " + std::to_string(factory) + "}";
    };
    folder.Write("p1.Json", "{\"Device\": [{\"KeyList\": [" + key(0x70, 0, 1) + "," + key(0x70, 1, 0x100400) + "," +
                                key(0x71, 2, 2) + "," + key(0x10, 2, 3) + "]}], \"Other\": 5}");
    folder.Write("p2.Json", "{\"Device\": [{\"KeyList\": [" + key(0x70, 0, 1) + "]}]}");
    const std::string untouched = folder.Read("p2.Json");
    // Remove takes the list entry and macro file of macro 1; the profiles are renumbered by a
    // separate call given the removed index, expected to return 0 even with a path that does not
    // exist among them.
    ASSERT_TRUE(store.Remove(1));
    EXPECT_EQ(RenumberProfilesAfterRemoval({folder.Path("p1.Json"), folder.Path("p2.Json"), folder.Path("none.Json")}, 1),
              0);
    // The remaining macros keep their names, macro_1 and macro_3, instead of being renamed in
    // order.
    EXPECT_EQ(store.Names(), (std::vector<std::wstring>{L"macro_1", L"macro_3"}));
    // Takes the file name after the last '/' of the removed macro's path and checks the folder no
    // longer holds it.
    EXPECT_FALSE(folder.Exists(WideToUtf8(second.substr(second.rfind(L'/') + 1))));
    const Json::Value p1 = LoadJsonFile(folder.Path("p1.Json"));
    const Json::Value& keys = p1["Device"][0]["KeyList"];
    EXPECT_EQ(keys[0]["Assignment"].asInt(), 0x700000);  // macro 0 stays
    EXPECT_EQ(keys[1]["Assignment"].asInt(), 0x100400);  // macro 1 went: its factory function
    // Keys on a macro above the removed one drop data 1 by one, so 0x710200 becomes 0x710100.
    EXPECT_EQ(keys[2]["Assignment"].asInt(), 0x710100);  // macro 2 is now macro 1
    EXPECT_EQ(keys[3]["Assignment"].asInt(), 0x100200);  // no macro
    // Members outside the key lists survive the rewrite, and p2, whose only key plays macro 0,
    // stays byte for byte as written.
    EXPECT_EQ(p1["Other"].asInt(), 5);
    EXPECT_EQ(folder.Read("p2.Json"), untouched);
}

TEST(MacroStore, ImportCopiesAGoodFileByteForByte) {
    CTempFolder folder;
    folder.Write("macro.config", ListOf({"macro_1"}));
    CMacroStore store(folder.Path(""));
    const std::string bytes = "{\"MacroName\": \"x\", \"Guid\": \"../../evil\", \"Events\": [" + std::string(kGoodEvent) +
                              "], \"Version\": 64}\n";
    const CMacroStore::Imported imported = store.Import(bytes);
    // The new entry takes the next index and a name from NextMacroName, not the file's MacroName
    // "x".
    ASSERT_EQ(imported.index, 1u) << imported.problem;
    EXPECT_EQ(store.Names()[1], L"macro_2");
    // The stored file holds exactly the imported bytes, trailing newline included.
    EXPECT_EQ(store.FileBytes(1), bytes);
    EXPECT_TRUE(IsVisibleFileStem(store.Entries()[1].guid));  // the file's own Guid names nothing
}

TEST(MacroStore, DamagedOrHostileImportsWriteNothing) {
    struct Case {
        std::string bytes;
        std::string problem;
    };
    // The problem text must contain each phrase, and the event number in it counts from 0; unlike
    // ParseMacroDelay, import refuses a numeric Delay, "65536" and "-1" outright.
    const Case cases[] = {
        {"", "not a JSON object"},
        {"{\"Events\": [", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {std::string(200000, '[') + std::string(200000, ']'), "not a JSON object"},
        {"{}", "no \"Events\" array"},
        {R"({"Events": {"Action": "down"}})", "no \"Events\" array"},
        {R"({"MacroName": 5, "Events": []})", "\"MacroName\" that is not text"},
        {R"({"Guid": ["../x"], "Events": []})", "\"Guid\" that is not text"},
        {Event("7"), "event 0 is not an object"},
        {Event(R"({"Action": "press", "Button": 4, "Type": 10, "Delay": "0"})"), "\"Action\""},
        {Event(R"({"Action": "up", "Button": 256, "Type": 10, "Delay": "0"})"), "\"Button\" 0-255"},
        {Event(R"({"Action": "up", "Button": "4", "Type": 10, "Delay": "0"})"), "\"Button\" 0-255"},
        {Event(R"({"Action": "up", "Button": 4, "Type": 2, "Delay": "0"})"), "known \"Type\""},
        {Event(R"({"Action": "up", "Button": 4, "Type": 10, "Delay": 20})"), "\"Delay\""},
        {Event(R"({"Action": "up", "Button": 4, "Type": 10, "Delay": "65536"})"), "\"Delay\""},
        {Event(R"({"Action": "up", "Button": 4, "Type": 10, "Delay": "-1"})"), "\"Delay\""},
        {Event(std::string(kGoodEvent) + "," + R"({"Action": "up", "Button": -4, "Type": 10, "Delay": "1"})"),
         "event 1 has no \"Button\""},
        {std::string(kMaxMacroFileBytes + 1, ' '), "larger than"},
    };
    // Builds kMaxMacroEvents + 1 copies of the good event, one more than a macro may hold.
    std::string tooMany;
    for (size_t i = 0; i <= kMaxMacroEvents; ++i) {
        tooMany += (i ? "," : "") + std::string(kGoodEvent);
    }
    CTempFolder folder;
    folder.Write("macro.config", ListOf({"macro_1"}));
    folder.Write("g0.mac", Event(kGoodEvent));
    CMacroStore store(folder.Path(""));
    // Taken once, so after all cases macro.config and g0.mac must still be exactly as written.
    const auto before = Snapshot(folder);
    for (const Case& c : cases) {
        const CMacroStore::Imported imported = store.Import(c.bytes);
        EXPECT_EQ(imported.index, std::nullopt) << c.bytes.substr(0, 80);
        EXPECT_NE(imported.problem.find(c.problem), std::string::npos) << imported.problem;
    }
    EXPECT_NE(store.Import(Event(tooMany)).problem.find("more than 4000 events"), std::string::npos);
    EXPECT_EQ(Snapshot(folder), before);
}

TEST(MacroStore, ImportIntoAFullListWritesNothing) {
    CTempFolder folder;
    std::vector<std::string> names;
    for (size_t i = 0; i < kMaxMacros; ++i) {
        names.push_back("m" + std::to_string(i));
    }
    folder.Write("macro.config", ListOf(names));
    CMacroStore store(folder.Path(""));
    const auto before = Snapshot(folder);
    // Even a valid file is refused when the list already holds kMaxMacros entries, and nothing is
    // written.
    EXPECT_EQ(store.Import(Event(kGoodEvent)).index, std::nullopt);
    EXPECT_EQ(Snapshot(folder), before);
}

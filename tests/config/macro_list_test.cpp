// The macro list file as key functions see it: names by number, and keys playing a macro the list no
// longer has.
#include <gtest/gtest.h>

#include <json/reader.h>

#include "config/macro_list.h"

namespace {
Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

KeyEntry Key(uint16_t position, uint8_t type, uint8_t data1, uint8_t data2) {
    KeyEntry entry;
    entry.current = {position, type, data1, data2};
    entry.factory = {position, 0x10, 0x04, 0};
    return entry;
}
}  // namespace

TEST(MacroList, NamesByNumber) {
    struct Case {
        std::string file;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {"", {}},
        {"[1, 2]", {}},
        {R"({"MacroInfo": {"MacroName": "a"}})", {}},
        {R"({"MacroInfo": [{"MacroName": "Reload", "Guid": "x"}, {"MacroName": "Überzug"}]})", {L"Reload", L"Überzug"}},
        // Elements without a text name still take their number.
        {R"({"MacroInfo": [7, {"MacroName": 3}, {"MacroName": "c"}]})", {L"", L"", L"c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacroNamesOf(Parse(c.file)), c.names) << c.file;
    }
}

TEST(MacroList, KeysPlayingAMissingMacroGetTheirFactoryFunction) {
    std::vector<KeyEntry> keys = {
        Key(0, 0x70, 1, 2),   // macro 1 of 2: kept
        Key(1, 0x70, 3, 0),   // macro 3 of 2: reset
        Key(2, 0x71, 2, 5),   // macro 2 (the count) repeated: reset
        Key(3, 0x20, 9, 4),   // no macro, whatever data 1 says: kept
    };
    EXPECT_TRUE(ResetMissingMacros(keys, 2));
    const uint8_t types[] = {0x70, 0x10, 0x10, 0x20};
    for (uint16_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].current.type, types[i]) << i;
        EXPECT_EQ(keys[i].current.code, i) << i;
    }
    EXPECT_EQ(keys[1].current.data1, 0x04);
    EXPECT_FALSE(ResetMissingMacros(keys, 2));  // nothing left to change
    std::vector<KeyEntry> none = {Key(0, 0x70, 0, 0)};
    EXPECT_TRUE(ResetMissingMacros(none, 0));  // no macro list: every macro key
}

TEST(MacroList, UsedMacrosAreNumberedByFirstUseOverTheDevicesPositions) {
    const std::vector<KeyEntry> keys = {
        Key(0, 0x70, 3, 0),  // macro 3 first: slot 0
        Key(1, 0x10, 1, 0),  // a mouse button, not a macro
        Key(2, 0x71, 1, 4),  // macro 1 repeated: slot 1
        Key(3, 0x70, 3, 1),  // macro 3 again: no new slot
        Key(4, 0x70, 5, 0),  // macro 5 of 5: past the list, not used
        Key(5, 0x70, 2, 0),  // a position the device lacks
    };
    const std::vector<size_t> positions = {0, 1, 2, 3, 4, 9};
    EXPECT_EQ(CollectUsedMacros(keys, positions, 5), (std::vector<uint8_t>{3, 1}));
    EXPECT_EQ(CollectUsedMacros(keys, positions, 0), std::vector<uint8_t>{});
    EXPECT_EQ(CollectUsedMacros(keys, {2, 0}, 5), (std::vector<uint8_t>{1, 3}));  // the caller's order counts
}

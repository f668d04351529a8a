#include "config/light_modes.h"

#include <gtest/gtest.h>

#include <json/reader.h>

#include <filesystem>

#include "config/json_file.h"

namespace {

Json::Value Parse(const char* text) {
    Json::Value value;
    std::string errors;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const std::string_view view(text);
    EXPECT_TRUE(reader->parse(view.data(), view.data() + view.size(), &value, &errors)) << errors;
    return value;
}

Json::Value FactoryLights() {
    const std::filesystem::path file = std::filesystem::path(PX300_SOURCE_DIR) / "DefaultData" / "default_light.json";
    return LoadJsonFile(Utf8ToWide(file.string()));
}

}  // namespace

TEST(LightModes, ReadsOneDevicesEntry) {
    const Json::Value doc = Parse(R"({
        "DefaultLightName": [
            [{"LightName": "Wave", "visible": 1, "value": 0}, {"LightName": "Off", "visible": 0, "value": 265}],
            [{"LightName": "Static", "value": 5}, 7, {"LightName": 3, "visible": true, "value": "x"}]
        ],
        "AreaLightName": [["Logo", "Wheel"], ["Keys", 4]]
    })");
    EXPECT_EQ(ReadBuiltInLightModes(doc, 0),
              (std::vector<BuiltInLightMode>{{L"Wave", true, 0}, {L"Off", false, 9}}));  // 265 keeps its low byte
    // A missing flag hides the mode; an element of the wrong kind keeps its position, hidden.
    EXPECT_EQ(ReadBuiltInLightModes(doc, 1),
              (std::vector<BuiltInLightMode>{{L"Static", false, 5}, {L"", false, 0}, {L"", true, 0}}));
    EXPECT_EQ(ReadAreaLightNames(doc, 0), (std::vector<std::wstring>{L"Logo", L"Wheel"}));
    EXPECT_EQ(ReadAreaLightNames(doc, 1), (std::vector<std::wstring>{L"Keys", L""}));
}

TEST(LightModes, MissingOrBadEntriesReadEmpty) {
    const Json::Value docs[] = {
        Json::Value(),
        Parse("[]"),
        Parse(R"({"DefaultLightName": 3, "AreaLightName": "x"})"),
        Parse(R"({"DefaultLightName": [{"LightName": "Wave"}], "AreaLightName": [7]})"),
    };
    for (const Json::Value& doc : docs) {
        for (int index : {-1, 0, 1, 1 << 30}) {
            EXPECT_TRUE(ReadBuiltInLightModes(doc, index).empty()) << doc.toStyledString() << index;
            EXPECT_TRUE(ReadAreaLightNames(doc, index).empty()) << doc.toStyledString() << index;
        }
    }
}

// Entries by the kinds' defaults index: 0 keyboard, 1 mouse, 2 mouse pad, 3 headset.
TEST(LightModes, FactoryListsMatchTheLightThreads) {
    const Json::Value doc = FactoryLights();
    struct Case {
        int index;
        size_t count;
        std::vector<uint8_t> hidden;
        std::vector<std::pair<uint8_t, const wchar_t*>> names;
    };
    std::vector<uint8_t> keyboardHidden = {0, 25};
    for (uint8_t m = 31; m <= 39; ++m) {
        keyboardHidden.push_back(m);
    }
    const Case cases[] = {
        {1, 10, {}, {{0, L"Wave"}, {5, L"Column comet"}, {9, L"Off"}}},
        {0, 46, keyboardHidden, {{5, L"Static"}, {6, L"Breathing"}, {23, L"Flash"}, {28, L"Off"}, {40, L"Spectrum"}}},
        {2, 9, {5}, {{1, L"Spectrum"}, {6, L"LED comet"}, {8, L"Off"}}},
        {3, 9, {5}, {{7, L"Column comet"}, {8, L"Off"}}},
    };
    for (const Case& c : cases) {
        const auto modes = ReadBuiltInLightModes(doc, c.index);
        ASSERT_EQ(modes.size(), c.count) << "entry " << c.index;
        for (size_t m = 0; m < modes.size(); ++m) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), m) != c.hidden.end();
            EXPECT_EQ(modes[m].visible, !hidden) << "entry " << c.index << " mode " << m;
            EXPECT_EQ(modes[m].code, m) << "entry " << c.index << " mode " << m;
            EXPECT_FALSE(modes[m].name.empty()) << "entry " << c.index << " mode " << m;
        }
        for (const auto& [mode, name] : c.names) {
            EXPECT_EQ(modes[mode].name, name) << "entry " << c.index;
        }
        EXPECT_FALSE(ReadAreaLightNames(doc, c.index).empty()) << "entry " << c.index;
    }
}

TEST(LightModes, ListsFitTheModesADeviceRenders) {
    const std::vector<BuiltInLightMode> two = {{L"a", true, 7}, {L"b", true, 3}};
    EXPECT_EQ(FitBuiltInLightModes(two, 1), (std::vector<BuiltInLightMode>{{L"a", true, 7}}));
    EXPECT_EQ(FitBuiltInLightModes(two, 2), two);
    EXPECT_EQ(FitBuiltInLightModes(two, 4),
              (std::vector<BuiltInLightMode>{{L"a", true, 7}, {L"b", true, 3}, {L"", false, 2}, {L"", false, 3}}));
    EXPECT_EQ(FitBuiltInLightModes({}, 2), (std::vector<BuiltInLightMode>{{L"", false, 0}, {L"", false, 1}}));
    EXPECT_TRUE(FitBuiltInLightModes(two, 0).empty());
}

TEST(LightModes, CommonTypesRoundTripPerKind) {
    struct Case {
        int typeCode;
        std::array<uint8_t, 5> modes;  // breathing, static, flash, spectrum, off
    };
    const Case cases[] = {
        {1, {6, 5, 23, 40, 28}}, {9, {6, 5, 23, 40, 28}}, {2, {2, 3, 4, 1, 9}}, {6, {2, 3, 4, 1, 9}},
        {3, {2, 3, 4, 1, 8}},    {4, {2, 3, 4, 1, 8}},    {5, {2, 3, 4, 1, 8}}, {7, {2, 3, 4, 1, 8}},
    };
    for (const Case& c : cases) {
        for (int type = 0; type < 5; ++type) {
            EXPECT_EQ(ModeOfCommonType(c.typeCode, type), c.modes[type]) << c.typeCode << " type " << type;
            EXPECT_EQ(CommonLightType(c.typeCode, c.modes[type]), type) << c.typeCode << " type " << type;
        }
        EXPECT_EQ(ModeOfCommonType(c.typeCode, -1), std::nullopt);
        EXPECT_EQ(ModeOfCommonType(c.typeCode, 5), std::nullopt);
    }
    // Modes without a common type, and unknown kinds.
    EXPECT_EQ(CommonLightType(2, 7), std::nullopt);  // four-colour breathing
    EXPECT_EQ(CommonLightType(2, 0), std::nullopt);
    EXPECT_EQ(CommonLightType(1, 2), std::nullopt);
    EXPECT_EQ(CommonLightType(3, 9), std::nullopt);
    EXPECT_EQ(CommonLightType(0, 2), std::nullopt);
    EXPECT_EQ(ModeOfCommonType(8, 0), std::nullopt);
    // A mouse in mode 9 (off) turns a keyboard to 28 and a pad to 8.
    const int off = *CommonLightType(2, 9);
    EXPECT_EQ(ModeOfCommonType(1, off), 28);
    EXPECT_EQ(ModeOfCommonType(3, off), 8);
}

TEST(LightModes, DeviceEncodingOfModeAndSpeed) {
    const std::vector<BuiltInLightMode> modes = {{L"a", true, 7}, {L"b", true, 3}, {L"c", false, 3}, {L"d", true, 0}};
    struct Case {
        uint8_t mode;
        uint8_t code;
    };
    for (const Case& c : {Case{0, 7}, Case{1, 3}, Case{2, 3}, Case{3, 0}, Case{4, 7}, Case{10, 7}, Case{255, 7}}) {
        EXPECT_EQ(DeviceModeCode(modes, c.mode), c.code) << int{c.mode};
    }
    EXPECT_EQ(DeviceModeCode({}, 12), 12);
    for (const Case& c : {Case{0, 7}, Case{1, 3}, Case{3, 0}, Case{0, 99}}) {  // back: the first holder; none -> 0
        EXPECT_EQ(ModeOfDeviceCode(modes, c.code), c.mode) << int{c.code};
    }
    EXPECT_EQ(ModeOfDeviceCode({}, 5), 0);
    // The keyboard's modes reach past 9 and keep their own codes.
    const auto keyboard = ReadBuiltInLightModes(FactoryLights(), 0);
    EXPECT_EQ(DeviceModeCode(keyboard, 40), 40);
    EXPECT_EQ(ModeOfDeviceCode(keyboard, 45), 45);
    const std::pair<uint8_t, uint8_t> speeds[] = {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, 0}, {255, 0}};
    for (const auto& [speed, sent] : speeds) {
        EXPECT_EQ(DeviceSpeed(speed), sent) << int{speed};
    }
}

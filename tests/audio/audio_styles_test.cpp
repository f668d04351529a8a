#include <gtest/gtest.h>

#include "audio/audio_styles.h"
#include "config/json_file.h"

namespace {
Json::Value Device(const char* text) {
    return ParseJsonText(text);
}
}  // namespace

TEST(AudioStyles, DefaultNamesAreTheFourGroups) {
    EXPECT_EQ(DefaultStyleName(0), L"第一组");
    EXPECT_EQ(DefaultStyleName(1), L"第二组");
    EXPECT_EQ(DefaultStyleName(2), L"第三组");
    EXPECT_EQ(DefaultStyleName(3), L"第四组");
    EXPECT_EQ(DefaultStyleName(4), L"");
    EXPECT_EQ(DefaultStyleName(-1), L"");
}

TEST(AudioStyles, MissingOrMalformedSectionsReadAsAnEmptySet) {
    const AudioStyleSet empty;
    for (const char* device : {"null", "{}", R"({"AudioLightInfo": 5})", R"({"AudioLightInfo": []})", "[1,2]"}) {
        EXPECT_EQ(ParseAudioStyles(Device(device)), empty) << device;
    }
}

TEST(AudioStyles, NumbersFollowTheNumberRuleAndKeepTheirLowByte) {
    const AudioStyleSet styles = ParseAudioStyles(Device(R"({"AudioLightInfo": {
        "nAudioStyle": 2, "nStyleR0": 300, "nStyleG0": 7.9, "nStyleB0": true,
        "nStyleR1": "9", "nStyleG1": -1, "nStyleB1": null,
        "nStyleName1": "Bass", "nStyleName2": 12, "nStyleName4": "第四组"}})"));
    EXPECT_EQ(styles.current, 2);
    EXPECT_EQ(styles.colours[0], (AudioStyleColour{44, 7, 1}));
    EXPECT_EQ(styles.colours[1], (AudioStyleColour{0, 255, 0}));
    EXPECT_EQ(styles.names[0], L"Bass");
    EXPECT_EQ(styles.names[1], L"");
    EXPECT_EQ(styles.names[3], L"第四组");
}

TEST(AudioStyles, ACurrentStyleOutsideTheFourReadsZero) {
    // It picks the colour sent to the capture program: it must stay inside the four styles.
    for (const char* style : {"4", "255", "-1", "260"}) {
        const std::string text = std::string(R"({"AudioLightInfo": {"nAudioStyle": )") + style + "}}";
        EXPECT_EQ(ParseAudioStyles(Device(text.c_str())).current, 0) << style;
    }
    EXPECT_EQ(ParseAudioStyles(Device(R"({"AudioLightInfo": {"nAudioStyle": 259}})")).current, 3);  // low byte 3
}

TEST(AudioStyles, WrittenSetReadsBackWithAllSeventeenMembers) {
    AudioStyleSet styles;
    styles.current = 3;
    styles.names = {L"一", L"Two", L"", L"四"};
    styles.colours = {AudioStyleColour{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 9}};
    const Json::Value section = AudioStylesJson(styles);
    EXPECT_EQ(section.getMemberNames().size(), 17u);
    EXPECT_EQ(section["nStyleName1"].asString(), "一");
    EXPECT_EQ(section["nStyleB3"].asInt(), 9);
    Json::Value device;
    device["AudioLightInfo"] = section;
    EXPECT_EQ(ParseAudioStyles(device), styles);
}

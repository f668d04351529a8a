/*
 * Converts between the "AudioLightInfo" object and AudioStyleSet. Name keys start at 1
 * ("nStyleName1"), while colour keys start at 0 ("nStyleR0"). Both directions build keys through
 * Key, so they read and write the same names.
 */
#include "audio/audio_styles.h"

#include <string>

#include "config/json_access.h"
#include "platform/text.h"

namespace {
constexpr const char* kSection = "AudioLightInfo";

std::string Key(const char* stem, int index) {
    return stem + std::to_string(index);
}

uint8_t Byte(const Json::Value& object, const std::string& key) {
    // Only the low byte is kept, so 300 becomes 44.
    return static_cast<uint8_t>(JsonInt(MemberOf(object, key.c_str())));
}
}  // namespace

std::wstring DefaultStyleName(int style) {
    constexpr const wchar_t* kNames[kAudioStyleCount] = {L"第一组", L"第二组", L"第三组", L"第四组"};
    return style >= 0 && style < kAudioStyleCount ? kNames[style] : L"";
}

AudioStyleSet ParseAudioStyles(const Json::Value& device) {
    const Json::Value& section = MemberOf(device, kSection);
    AudioStyleSet styles;
    const uint8_t current = Byte(section, "nAudioStyle");
    // CurrentColour indexes the four-entry colours array with current. A stored 7 would read past
    // it, so it becomes 0 instead.
    styles.current = current < kAudioStyleCount ? current : 0;  // it indexes the colours
    for (int i = 0; i < kAudioStyleCount; ++i) {
        styles.names[i] = JsonText(MemberOf(section, Key("nStyleName", i + 1).c_str()));
        styles.colours[i] = {Byte(section, Key("nStyleR", i)), Byte(section, Key("nStyleG", i)),
                             Byte(section, Key("nStyleB", i))};
    }
    return styles;
}

Json::Value AudioStylesJson(const AudioStyleSet& styles) {
    Json::Value section(Json::objectValue);
    // One member plus four per style gives the 17 members.
    section["nAudioStyle"] = styles.current;
    for (int i = 0; i < kAudioStyleCount; ++i) {
        section[Key("nStyleName", i + 1)] = WideToUtf8(styles.names[i]);
        section[Key("nStyleR", i)] = styles.colours[i].red;
        section[Key("nStyleG", i)] = styles.colours[i].green;
        section[Key("nStyleB", i)] = styles.colours[i].blue;
    }
    return section;
}

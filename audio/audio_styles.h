#pragma once
// The sound style set: four named colours the capture program can colour its display with, and the
// style whose colour it gets. Stored as the "AudioLightInfo" object of the "Device" member of
// "AudioFile.json".
#include <json/value.h>

#include <array>
#include <cstdint>
#include <string>

constexpr int kAudioStyleCount = 4;

struct AudioStyleColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const AudioStyleColour&) const = default;
};

struct AudioStyleSet {
    uint8_t current = 0;  // 0-3: the style sent to the capture program
    std::array<std::wstring, kAudioStyleCount> names;
    std::array<AudioStyleColour, kAudioStyleCount> colours{};
    bool operator==(const AudioStyleSet&) const = default;

    const AudioStyleColour& CurrentColour() const { return colours[current]; }
};

// "第一组" … "第四组" for styles 0-3; empty for any other index.
std::wstring DefaultStyleName(int style);

// The style set of a "Device" member. Numbers follow the number rule, narrowed to their low byte; a
// current style outside 0-3 reads 0. A missing "AudioLightInfo" gives style 0, empty names and black.
AudioStyleSet ParseAudioStyles(const Json::Value& device);
// A fresh "AudioLightInfo" object with all 17 members (names as UTF-8).
Json::Value AudioStylesJson(const AudioStyleSet& styles);

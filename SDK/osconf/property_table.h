#pragma once
// The properties the library answers: which endpoint carries each, how its value is encoded and where
// it lives (a mixer control of the headset's card, or the library's value file).
#include <string_view>

enum class EndpointSide { Render, Capture, Both };

enum class ValueKind {
    Integer,      // 32-bit signed, written as a number, read as decimal text
    Switch,       // an Integer that only means on (nonzero, kept as 1) or off
    Real,         // single-precision real, any finite value
    Scalar,       // single-precision real from 0 to 1
    FeatureList,  // read only: the comma-separated feature words
    Presence,     // read only: succeeds when the property's mixer control exists
};

enum class MixerRole {
    None,           // kept in the value file
    CaptureSwitch,  // microphone mute: the capture switch, inverted
    CaptureVolume,  // microphone level: the capture volume
    MonitorSwitch,  // monitoring mute: the microphone's playback switch, inverted
    MonitorVolume,  // monitoring level: the microphone's playback volume
};

struct PropertyInfo {
    std::wstring_view name;
    EndpointSide side;
    ValueKind kind;
    MixerRole role;
};

// The entry of that exact name (case included); nullptr when the library has none.
const PropertyInfo* FindProperty(std::wstring_view name);

// Whether the property is written through a property call (false for the read-only kinds).
bool IsWritable(const PropertyInfo& property);

// Feature word 0 of "GetSupportFeature": bit 0x20000 announces the voice changer.
constexpr int kFeatureVoiceChanger = 0x20000;

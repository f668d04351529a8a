#pragma once
// One macro's events as its file holds them ({"MacroName", "Guid", "Events": [{"Action", "Button",
// "Type", "Delay"}], "Version": 64}) and the check an imported macro file passes before anything of it
// is written. Pure functions over parsed documents and bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

// Event types.
constexpr uint8_t kMacroMouseButton = 1;  // button bit: 1 left, 2 right, 4 middle, 8 back, 16 forward
constexpr uint8_t kMacroMoveX = 4;        // distance; down = left, up = right
constexpr uint8_t kMacroMoveY = 5;        // distance; down = up, up = down
constexpr uint8_t kMacroModifier = 9;     // modifier bit of the keyboard key table
constexpr uint8_t kMacroKey = 10;         // HID keyboard usage

constexpr size_t kMaxMacroEvents = 4000;            // rows of the action list
constexpr size_t kMaxMacroFileBytes = 4 * 1024 * 1024;  // far above a macro of kMaxMacroEvents rows
constexpr uint32_t kMaxMacroDelay = 65535;
constexpr int kMacroFileVersion = 64;

struct MacroEvent {
    uint8_t type = 0;
    uint8_t button = 0;
    bool down = false;
    uint16_t delay = 0;  // milliseconds to wait after the event

    bool operator==(const MacroEvent&) const = default;
};

// How a file of events writes "Delay": macro files as decimal text, the recoil gun files as a number.
enum class DelayForm { Text, Number };

// "Delay" text as milliseconds: its leading decimal digits, 0 without any, kMaxMacroDelay for more.
uint16_t ParseMacroDelay(std::string_view text);

// An "Events" element; wrong types read as 0 (an "Action" other than "down" is a release, a "Delay"
// of the other form 0); a number keeps its low bits.
MacroEvent MacroEventOf(const Json::Value& element, DelayForm delay = DelayForm::Text);
Json::Value MacroEventJson(const MacroEvent& event, DelayForm delay = DelayForm::Text);

// The events of a parsed file; none when it has no "Events" array.
std::vector<MacroEvent> MacroEventsOf(const Json::Value& document, DelayForm delay = DelayForm::Text);
// The whole macro file document.
Json::Value MacroDocument(const std::wstring& name, const std::wstring& guid, const std::vector<MacroEvent>& events);

// What a file of events must be: at most maxBytes of valid JSON, an object whose "Events" array holds at
// most maxEvents events, each with "Action" "down" or "up", a "Button" 0-255, a "Type" of types and a
// "Delay" of 0-65535 in its form.
struct EventFileRules {
    size_t maxBytes;
    size_t maxEvents;
    std::vector<uint8_t> types;
    DelayForm delay;
};
// Why the bytes break the rules ("event N ..." for an event), or what documentProblem finds wrong with
// the parsed object; empty when they are fine.
std::string EventFileProblem(std::string_view bytes, const EventFileRules& rules,
                             std::string (*documentProblem)(const Json::Value&) = nullptr);

// Why the bytes of a file are no macro this system can take, or empty when they are one: the event
// file rules with kMaxMacroFileBytes, kMaxMacroEvents, the five event types and "Delay" as text of
// decimal digits; "MacroName" and "Guid", when present, are text.
std::string MacroFileProblem(std::string_view bytes);

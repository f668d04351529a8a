#include "config/macro_events.h"

#include <algorithm>

#include "config/json_access.h"
#include "config/json_file.h"

namespace {
bool IsEventType(int64_t type) {
    return type == kMacroMouseButton || type == kMacroMoveX || type == kMacroMoveY || type == kMacroModifier ||
           type == kMacroKey;
}

bool IsDelayText(const std::string& text) {
    return !text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    }) && std::stoul(text) <= kMaxMacroDelay;
}

// Why one "Events" element is no event, or empty.
std::string EventProblem(const Json::Value& element) {
    if (!element.isObject()) {
        return "is not an object";
    }
    const Json::Value& action = element["Action"];
    if (!action.isString() || (action.asString() != "down" && action.asString() != "up")) {
        return "has no \"Action\" \"down\" or \"up\"";
    }
    const Json::Value& button = element["Button"];
    if (!button.isIntegral() || button.asLargestInt() < 0 || button.asLargestInt() > 255) {
        return "has no \"Button\" 0-255";
    }
    const Json::Value& type = element["Type"];
    if (!type.isIntegral() || !IsEventType(type.asLargestInt())) {
        return "has no known \"Type\" (1, 4, 5, 9 or 10)";
    }
    const Json::Value& delay = element["Delay"];
    if (!delay.isString() || !IsDelayText(delay.asString())) {
        return "has no \"Delay\" text of 0-65535 milliseconds";
    }
    return {};
}
}  // namespace

uint16_t ParseMacroDelay(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), kMaxMacroDelay + 1);
    }
    return static_cast<uint16_t>(std::min(value, kMaxMacroDelay));
}

MacroEvent MacroEventOf(const Json::Value& element) {
    MacroEvent event;
    const Json::Value& action = MemberOf(element, "Action");
    event.down = action.isString() && action.asString() == "down";
    event.button = static_cast<uint8_t>(JsonInt(MemberOf(element, "Button")));
    event.type = static_cast<uint8_t>(JsonInt(MemberOf(element, "Type")));
    const Json::Value& delay = MemberOf(element, "Delay");
    event.delay = delay.isString() ? ParseMacroDelay(delay.asString()) : 0;
    return event;
}

Json::Value MacroEventJson(const MacroEvent& event) {
    Json::Value element(Json::objectValue);
    element["Action"] = event.down ? "down" : "up";
    element["Button"] = event.button;
    element["Type"] = event.type;
    element["Delay"] = std::to_string(event.delay);
    return element;
}

std::vector<MacroEvent> MacroEventsOf(const Json::Value& document) {
    const Json::Value& list = MemberOf(document, "Events");
    std::vector<MacroEvent> events;
    if (!list.isArray()) {
        return events;
    }
    events.reserve(list.size());
    for (const Json::Value& element : list) {
        events.push_back(MacroEventOf(element));
    }
    return events;
}

Json::Value MacroDocument(const std::wstring& name, const std::wstring& guid, const std::vector<MacroEvent>& events) {
    Json::Value document(Json::objectValue);
    document["MacroName"] = WideToUtf8(name);
    document["Guid"] = WideToUtf8(guid);
    Json::Value& list = document["Events"] = Json::Value(Json::arrayValue);
    for (const MacroEvent& event : events) {
        list.append(MacroEventJson(event));
    }
    document["Version"] = kMacroFileVersion;
    return document;
}

std::string MacroFileProblem(std::string_view bytes) {
    if (bytes.size() > kMaxMacroFileBytes) {
        return "is larger than " + std::to_string(kMaxMacroFileBytes) + " bytes";
    }
    const Json::Value document = ParseJsonText(bytes);
    if (!document.isObject()) {
        return "is not a JSON object";
    }
    for (const char* text : {"MacroName", "Guid"}) {
        if (document.isMember(text) && !document[text].isString()) {
            return std::string("has a \"") + text + "\" that is not text";
        }
    }
    const Json::Value& events = document["Events"];
    if (!events.isArray()) {
        return "has no \"Events\" array";
    }
    if (events.size() > kMaxMacroEvents) {
        return "has more than " + std::to_string(kMaxMacroEvents) + " events";
    }
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        if (std::string problem = EventProblem(events[i]); !problem.empty()) {
            return "event " + std::to_string(i) + " " + problem;
        }
    }
    return {};
}

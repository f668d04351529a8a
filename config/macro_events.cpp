/*
 * Reads, writes and checks macro event files. An import first goes through EventFileProblem, which
 * stops at the first broken rule and says where it is. MacroEventsOf then reads leniently, turning
 * a wrong value into 0 or its low bits instead of failing. Writing builds the document back with
 * MacroEventJson, so a delay written as text parses back to the same number.
 */
#include "config/macro_events.h"

#include <algorithm>

#include "config/json_access.h"
#include "config/json_file.h"

namespace {
bool IsDelayText(const std::string& text) {
    // The five-digit limit is checked before std::stoul, so the conversion cannot overflow.
    // "65536" and "" fail, while "00012" passes.
    return !text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    }) && std::stoul(text) <= kMaxMacroDelay;
}

bool InRange(const Json::Value& value, int64_t low, int64_t high) {
    return value.isIntegral() && value.asLargestInt() >= low && value.asLargestInt() <= high;
}

std::string TypeList(const std::vector<uint8_t>& types) {
    std::string list;
    for (size_t i = 0; i < types.size(); ++i) {
        // Joins with commas and puts "or" before the last entry, so the macro types read "1, 4, 5,
        // 9 or 10".
        list += (i == 0 ? "" : i + 1 == types.size() ? " or " : ", ") + std::to_string(types[i]);
    }
    return list;
}

// Why one "Events" element is no event, or empty.
std::string EventProblem(const Json::Value& element, const EventFileRules& rules) {
    // The checks run in a fixed order and the first failure is returned, so an element broken in
    // several ways reports only its earliest problem.
    if (!element.isObject()) {
        return "is not an object";
    }
    const Json::Value& action = element["Action"];
    if (!action.isString() || (action.asString() != "down" && action.asString() != "up")) {
        return "has no \"Action\" \"down\" or \"up\"";
    }
    if (!InRange(element["Button"], 0, 255)) {
        return "has no \"Button\" 0-255";
    }
    const Json::Value& type = element["Type"];
    if (!type.isIntegral() ||
        std::find(rules.types.begin(), rules.types.end(), type.asLargestInt()) == rules.types.end()) {
        return "has no known \"Type\" (" + TypeList(rules.types) + ")";
    }
    const Json::Value& delay = element["Delay"];
    if (rules.delay == DelayForm::Text ? !delay.isString() || !IsDelayText(delay.asString())
                                       : !InRange(delay, 0, kMaxMacroDelay)) {
        return rules.delay == DelayForm::Text ? "has no \"Delay\" text of 0-65535 milliseconds"
                                              : "has no \"Delay\" number of 0-65535 milliseconds";
    }
    return {};
}

std::string MacroDocumentProblem(const Json::Value& document) {
    for (const char* text : {"MacroName", "Guid"}) {
        // A missing "MacroName" or "Guid" passes; only a present member with a non-text value
        // fails.
        if (document.isMember(text) && !document[text].isString()) {
            return std::string("has a \"") + text + "\" that is not text";
        }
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
        // Capping at 65536 on every digit keeps value·10 + 9 within 32 bits however long the text
        // is. "70000 ms" gives 65535 and "12a" gives 12.
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), kMaxMacroDelay + 1);
    }
    return static_cast<uint16_t>(std::min(value, kMaxMacroDelay));
}

MacroEvent MacroEventOf(const Json::Value& element, DelayForm form) {
    MacroEvent event;
    const Json::Value& action = MemberOf(element, "Action");
    event.down = action.isString() && action.asString() == "down";
    // The casts keep only the low bits, so a "Button" of 300 reads as 44.
    event.button = static_cast<uint8_t>(JsonInt(MemberOf(element, "Button")));
    event.type = static_cast<uint8_t>(JsonInt(MemberOf(element, "Type")));
    const Json::Value& delay = MemberOf(element, "Delay");
    if (form == DelayForm::Text) {
        event.delay = delay.isString() ? ParseMacroDelay(delay.asString()) : 0;
    } else {
        // In number form a text "Delay" reads 0, mirroring how the text form treats a number.
        event.delay = delay.isString() ? 0 : static_cast<uint16_t>(JsonInt(delay));
    }
    return event;
}

Json::Value MacroEventJson(const MacroEvent& event, DelayForm form) {
    Json::Value element(Json::objectValue);
    element["Action"] = event.down ? "down" : "up";
    element["Button"] = event.button;
    element["Type"] = event.type;
    if (form == DelayForm::Text) {
        // The text form writes decimal digits only, which ParseMacroDelay reads back to the same
        // value.
        element["Delay"] = std::to_string(event.delay);
    } else {
        element["Delay"] = event.delay;
    }
    return element;
}

std::vector<MacroEvent> MacroEventsOf(const Json::Value& document, DelayForm form) {
    const Json::Value& list = MemberOf(document, "Events");
    std::vector<MacroEvent> events;
    if (!list.isArray()) {
        return events;
    }
    events.reserve(list.size());
    // Every element yields an event, even a malformed one, so positions match the file's array.
    for (const Json::Value& element : list) {
        events.push_back(MacroEventOf(element, form));
    }
    return events;
}

Json::Value MacroDocument(const std::wstring& name, const std::wstring& guid, const std::vector<MacroEvent>& events) {
    Json::Value document(Json::objectValue);
    document["MacroName"] = WideToUtf8(name);
    document["Guid"] = WideToUtf8(guid);
    // Events are written with the default text delay form, which is the form MacroFileProblem
    // requires.
    Json::Value& list = document["Events"] = Json::Value(Json::arrayValue);
    for (const MacroEvent& event : events) {
        list.append(MacroEventJson(event));
    }
    document["Version"] = kMacroFileVersion;
    return document;
}

std::string EventFileProblem(std::string_view bytes, const EventFileRules& rules,
                             std::string (*documentProblem)(const Json::Value&)) {
    // The size is checked before parsing, so an oversized file is never parsed.
    if (bytes.size() > rules.maxBytes) {
        return "is larger than " + std::to_string(rules.maxBytes) + " bytes";
    }
    const Json::Value document = ParseJsonText(bytes);
    if (!document.isObject()) {
        return "is not a JSON object";
    }
    if (documentProblem != nullptr) {
        if (std::string problem = documentProblem(document); !problem.empty()) {
            return problem;
        }
    }
    const Json::Value& events = document["Events"];
    if (!events.isArray()) {
        return "has no \"Events\" array";
    }
    if (events.size() > rules.maxEvents) {
        return "has more than " + std::to_string(rules.maxEvents) + " events (" + std::to_string(events.size()) + ")";
    }
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        if (std::string problem = EventProblem(events[i], rules); !problem.empty()) {
            // The index is zero-based, so the first element is reported as "event 0".
            return "event " + std::to_string(i) + " " + problem;
        }
    }
    return {};
}

std::string MacroFileProblem(std::string_view bytes) {
    // Built once on the first call and shared by every later call.
    static const EventFileRules kRules{kMaxMacroFileBytes, kMaxMacroEvents,
                                       {kMacroMouseButton, kMacroMoveX, kMacroMoveY, kMacroModifier, kMacroKey},
                                       DelayForm::Text};
    return EventFileProblem(bytes, kRules, MacroDocumentProblem);
}

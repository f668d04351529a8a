#include "config/shoot_file.h"

#include "config/json_access.h"
#include "config/json_file.h"

namespace {
constexpr int kLeftButton = 1;
constexpr int kClickDelay = 10;
constexpr int kMoveXDelay = 5;

bool InRange(const Json::Value& value, int64_t low, int64_t high) {
    return value.isIntegral() && value.asLargestInt() >= low && value.asLargestInt() <= high;
}

// Why one "Events" element is no shoot event, or empty.
std::string EventProblem(const Json::Value& element) {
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
    if (!InRange(element["Delay"], 0, 65535)) {
        return "has no \"Delay\" of 0-65535 milliseconds";
    }
    const Json::Value& type = element["Type"];
    if (!type.isIntegral() || (type.asLargestInt() != kMacroMouseButton && type.asLargestInt() != kMacroMoveX &&
                               type.asLargestInt() != kMacroMoveY)) {
        return "has no \"Type\" 1, 4 or 5";
    }
    return {};
}

Json::Value EventJson(const MacroEvent& event) {
    Json::Value element(Json::objectValue);
    element["Action"] = event.down ? "down" : "up";
    element["Button"] = event.button;
    element["Delay"] = event.delay;
    element["Type"] = event.type;
    return element;
}

MacroEvent EventOf(const Json::Value& element) {
    MacroEvent event;
    const Json::Value& action = MemberOf(element, "Action");
    event.down = action.isString() && action.asString() == "down";
    event.button = static_cast<uint8_t>(JsonInt(MemberOf(element, "Button")));
    event.delay = static_cast<uint16_t>(JsonInt(MemberOf(element, "Delay")));
    event.type = static_cast<uint8_t>(JsonInt(MemberOf(element, "Type")));
    return event;
}
}  // namespace

std::wstring ShootFileName(int gun) {
    return L"ShootData_" + std::to_wstring(gun) + L".Shoot";
}

ShootBullet BulletOf(const Json::Value& document, int bullet) {
    const Json::Value& events = MemberOf(document, "Events");
    const int64_t first = static_cast<int64_t>(bullet) * static_cast<int64_t>(kShootEventsPerBullet);
    const MacroEvent x = EventOf(ElementOf(events, first + 2));
    const MacroEvent y = EventOf(ElementOf(events, first + 3));
    return ShootBullet{x.button, x.down, y.button, y.down, y.delay};
}

std::vector<MacroEvent> BulletEvents(const ShootBullet& bullet) {
    return {
        {kMacroMouseButton, kLeftButton, true, kClickDelay},
        {kMacroMouseButton, kLeftButton, false, 0},
        {kMacroMoveX, bullet.x, bullet.left, kMoveXDelay},
        {kMacroMoveY, bullet.y, bullet.up, bullet.delay},
        {kMacroMoveX, 0, bullet.left, 0},
        {kMacroMoveY, 0, bullet.up, 0},
    };
}

void PutBullet(Json::Value& document, int bullet, const ShootBullet& value) {
    if (bullet < 0 || bullet >= kShootBullets) {
        return;
    }
    Json::Value& events = ObjectMember(document, "Events");
    if (!events.isArray()) {
        events = Json::Value(Json::arrayValue);
    }
    for (int b = static_cast<int>(events.size() / kShootEventsPerBullet); b < bullet; ++b) {
        PutBullet(document, b, ShootBullet{});  // an empty bullet where a short file ends
    }
    const std::vector<MacroEvent> six = BulletEvents(value);
    for (size_t i = 0; i < six.size(); ++i) {
        ArrayElement(events, static_cast<int64_t>(bullet * kShootEventsPerBullet + i)) = EventJson(six[i]);
    }
}

std::vector<MacroEvent> ShootEventsOf(const Json::Value& document) {
    const Json::Value& list = MemberOf(document, "Events");
    std::vector<MacroEvent> events;
    if (!list.isArray()) {
        return events;
    }
    events.reserve(list.size());
    for (const Json::Value& element : list) {
        events.push_back(EventOf(element));
    }
    return events;
}

std::string ShootFileProblem(std::string_view bytes) {
    if (bytes.size() > kMaxShootFileBytes) {
        return "is larger than " + std::to_string(kMaxShootFileBytes) + " bytes";
    }
    const Json::Value document = ParseJsonText(bytes);
    if (!document.isObject()) {
        return "is not a JSON object";
    }
    const Json::Value& events = document["Events"];
    if (!events.isArray()) {
        return "has no \"Events\" array";
    }
    if (events.size() > kMaxShootGunEvents) {
        return "has " + std::to_string(events.size()) + " events; a gun holds at most " +
               std::to_string(kMaxShootGunEvents) + " (" + std::to_string(kShootBullets) + " bullets)";
    }
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        if (std::string problem = EventProblem(events[i]); !problem.empty()) {
            return "event " + std::to_string(i) + " " + problem;
        }
    }
    return {};
}

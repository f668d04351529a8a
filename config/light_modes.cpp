#include "config/light_modes.h"

#include <algorithm>
#include <array>

#include "config/json_access.h"

namespace {

// Modes of the common light types 0-4 in each numbering.
constexpr std::array<uint8_t, 5> kKeyboardModes = {6, 5, 23, 40, 28};
constexpr std::array<uint8_t, 5> kMouseModes = {2, 3, 4, 1, 9};
constexpr std::array<uint8_t, 5> kPadModes = {2, 3, 4, 1, 8};
constexpr uint8_t kTopSpeed = 4;

const std::array<uint8_t, 5>* CommonModesOf(int typeCode) {
    switch (typeCode) {
        case 1:
        case 9:
            return &kKeyboardModes;
        case 2:
        case 6:
            return &kMouseModes;
        case 3:
        case 4:
        case 5:
        case 7:
            return &kPadModes;
        default:
            return nullptr;
    }
}

const Json::Value& ListEntry(const Json::Value& document, const char* member, int index) {
    return ElementOf(MemberOf(document, member), index);
}

}  // namespace

std::vector<BuiltInLightMode> ReadBuiltInLightModes(const Json::Value& document, int index) {
    const Json::Value& entry = ListEntry(document, "DefaultLightName", index);
    std::vector<BuiltInLightMode> modes;
    if (!entry.isArray()) {
        return modes;
    }
    modes.reserve(entry.size());
    for (const Json::Value& element : entry) {
        if (!element.isObject()) {
            modes.push_back({L"", false, 0});
            continue;
        }
        modes.push_back({JsonText(MemberOf(element, "LightName")), JsonFlag(MemberOf(element, "visible")),
                         static_cast<uint8_t>(JsonInt(MemberOf(element, "value")))});
    }
    return modes;
}

std::vector<BuiltInLightMode> FitBuiltInLightModes(std::vector<BuiltInLightMode> modes, size_t count) {
    const size_t kept = std::min(modes.size(), count);
    modes.resize(kept);
    for (size_t i = kept; i < count; ++i) {
        modes.push_back({L"", false, static_cast<uint8_t>(i)});
    }
    return modes;
}

std::vector<std::wstring> ReadAreaLightNames(const Json::Value& document, int index) {
    const Json::Value& entry = ListEntry(document, "AreaLightName", index);
    std::vector<std::wstring> names;
    if (!entry.isArray()) {
        return names;
    }
    for (const Json::Value& element : entry) {
        names.push_back(JsonText(element));
    }
    return names;
}

std::optional<int> CommonLightType(int typeCode, uint8_t mode) {
    const auto* modes = CommonModesOf(typeCode);
    if (modes == nullptr) {
        return std::nullopt;
    }
    for (size_t type = 0; type < modes->size(); ++type) {
        if ((*modes)[type] == mode) {
            return static_cast<int>(type);
        }
    }
    return std::nullopt;
}

std::optional<uint8_t> ModeOfCommonType(int typeCode, int commonType) {
    const auto* modes = CommonModesOf(typeCode);
    if (modes == nullptr || commonType < 0 || commonType >= static_cast<int>(modes->size())) {
        return std::nullopt;
    }
    return (*modes)[static_cast<size_t>(commonType)];
}

uint8_t DeviceModeCode(const std::vector<BuiltInLightMode>& modes, uint8_t mode) {
    if (modes.empty()) {
        return mode;
    }
    return mode < modes.size() ? modes[mode].code : modes.front().code;
}

uint8_t ModeOfDeviceCode(const std::vector<BuiltInLightMode>& modes, uint8_t code) {
    for (size_t i = 0; i < modes.size() && i <= 255; ++i) {
        if (modes[i].code == code) {
            return static_cast<uint8_t>(i);
        }
    }
    return 0;
}

uint8_t DeviceSpeed(uint8_t speed) {
    return speed > kTopSpeed ? 0 : static_cast<uint8_t>(kTopSpeed - speed);
}

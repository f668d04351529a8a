#pragma once
// The built-in light modes of each lighted device ("default_light.json"), the common light types that
// same-mode lighting carries from one kind of device to another, and how a light mode and speed are
// written into a device's settings block. Pure functions, callable from any thread.
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BuiltInLightMode {
    std::wstring name;    // "LightName": shown as the mode's text
    bool visible = true;  // "visible" != 0; hidden modes stay in the list so positions keep their meaning
    uint8_t code = 0;     // "value": the device's code for the mode

    bool operator==(const BuiltInLightMode&) const = default;
};

// Entry `index` of "DefaultLightName" of a "default_light.json" document, one mode per element in
// order (an element that is no object gives a hidden mode with no name and code 0). Empty when the
// document, the member or the entry is missing or of the wrong type.
std::vector<BuiltInLightMode> ReadBuiltInLightModes(const Json::Value& document, int index);
// The list cut or filled up to `count` modes, so that its positions match the modes a device renders
// itself; a filled-in mode is hidden, has no name and its position as code.
std::vector<BuiltInLightMode> FitBuiltInLightModes(std::vector<BuiltInLightMode> modes, size_t count);
// Entry `index` of "AreaLightName" (zone names; a non-text element reads empty). Empty when missing.
std::vector<std::wstring> ReadAreaLightNames(const Json::Value& document, int index);

// Same-mode propagation. The common light type of a device's mode (0 breathing, 1 static, 2 flash,
// 3 spectrum, 4 off), or nothing when the mode has none or the type code is unknown; and the mode of a
// common type in a device's numbering. typeCode: 1 and 9 keyboard, 2 and 6 mouse, 3 mouse pad, 4, 5 and 7
// headset.
//   type:      keyboard  mouse  pad/headset
//   0 breath       6       2       2
//   1 static       5       3       3
//   2 flash       23       4       4
//   3 spectrum    40       1       1
//   4 off         28       9       8
std::optional<int> CommonLightType(int typeCode, uint8_t mode);
std::optional<uint8_t> ModeOfCommonType(int typeCode, int commonType);

// The device code of a light mode: the code at the mode's position in the list. A mode past the list
// (a user effect) sends the code at position 0; with an empty list the mode itself is sent.
uint8_t DeviceModeCode(const std::vector<BuiltInLightMode>& modes, uint8_t mode);
// A code read back from the device: the first mode with that code, 0 when none has it.
uint8_t ModeOfDeviceCode(const std::vector<BuiltInLightMode>& modes, uint8_t code);
// The device takes speed as 4 - speed; levels above 4 send 0.
uint8_t DeviceSpeed(uint8_t speed);

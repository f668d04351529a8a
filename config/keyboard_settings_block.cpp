#include "config/keyboard_settings_block.h"

namespace {
// Transfer byte numbers.
enum : size_t {
    kMode = 1,
    kBrightness = 2,
    kSpeed = 3,
    kEffectOption = 4,
    kMultiColour = 5,
    kRed = 6,
    kGreen = 7,
    kBlue = 8,
    kZzccLedMode = 18,
    kWFlag = 19,
    kKey6Flag = 20,
    kWinFlag = 21,
    kPollingRate = 22,
    kCustomGroup = 25,
};
}  // namespace

KeyboardTransfer EncodeKeyboardTransfer(const LightInfoRecord& light, const KeyboardSystemSettings& system,
                                        uint8_t firstByte, const std::vector<BuiltInLightMode>& modes) {
    KeyboardTransfer t{};
    t[0] = firstByte;
    t[kMode] = IsHostDrivenKeyboardMode(light.mode) ? kHostDrivenModeCode : DeviceModeCode(modes, light.mode);
    t[kBrightness] = light.brightness;
    t[kSpeed] = DeviceSpeed(light.speed);
    t[kEffectOption] = light.direction;
    t[kMultiColour] = light.multiColor;
    t[kRed] = light.red;
    t[kGreen] = light.green;
    t[kBlue] = light.blue;
    t[kZzccLedMode] = light.zzccLedMode;
    t[kWFlag] = static_cast<uint8_t>(system.wFlag);
    t[kKey6Flag] = static_cast<uint8_t>(system.key6Flag);
    t[kWinFlag] = static_cast<uint8_t>(system.winFlag);
    t[kPollingRate] = system.pollingRate < kKeyboardPollingRates ? static_cast<uint8_t>(system.pollingRate) : 0;
    t[kCustomGroup] = light.customGroup;
    return t;
}

KeyboardReading DecodeKeyboardTransfer(const KeyboardTransfer& t, const LightInfoRecord& before,
                                       const std::vector<BuiltInLightMode>& modes) {
    KeyboardReading r;
    r.light = before;
    for (size_t i = 0; i < modes.size() && i <= 255 && t[kMode] != kHostDrivenModeCode; ++i) {
        if (modes[i].code == t[kMode]) {
            r.light.mode = static_cast<uint8_t>(i);
            break;
        }
    }
    r.light.brightness = t[kBrightness];
    r.light.speed = DeviceSpeed(t[kSpeed]);  // the inversion is its own inverse within 0-4
    r.light.direction = t[kEffectOption];
    r.light.multiColor = t[kMultiColour];
    r.light.red = t[kRed];
    r.light.green = t[kGreen];
    r.light.blue = t[kBlue];
    r.light.zzccLedMode = t[kZzccLedMode];
    r.light.customGroup = t[kCustomGroup];
    r.key6Flag = t[kKey6Flag];
    r.wFlag = t[kWFlag];
    r.winFlag = t[kWinFlag];
    return r;
}

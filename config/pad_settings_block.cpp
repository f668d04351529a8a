#include "config/pad_settings_block.h"

#include <algorithm>

namespace {
enum : size_t {
    kMode = 1,
    kBrightness = 2,
    kSpeed = 3,
    kMultiColour = 5,
    kRed = 6,
    kGreen = 7,
    kBlue = 8,
};
}  // namespace

void MirrorPadLight(PadBlock& mirror, const LightInfoRecord& light) {
    mirror[kMode] = light.mode;
    mirror[kBrightness] = light.brightness;
    mirror[kSpeed] = light.speed;
    mirror[kMultiColour] = light.multiColor;
    mirror[kRed] = light.red;
    mirror[kGreen] = light.green;
    mirror[kBlue] = light.blue;
}

PadBlock EncodePadBlock(const PadBlock& mirror, const std::vector<BuiltInLightMode>& modes) {
    PadBlock block = mirror;
    const uint8_t mode = mirror[kMode] > kPadLastBuiltInMode ? 0 : mirror[kMode];
    block[kMode] = DeviceModeCode(modes, mode);
    block[kSpeed] = DeviceSpeed(mirror[kSpeed]);
    return block;
}

PadBlock DecodePadBlock(const uint8_t* read21, const std::vector<BuiltInLightMode>& modes) {
    PadBlock mirror{};
    std::copy(read21, read21 + kPadBlockSize, mirror.begin());
    mirror[kMode] = ModeOfDeviceCode(modes, mirror[kMode]);
    mirror[kSpeed] = DeviceSpeed(mirror[kSpeed]);
    return mirror;
}

void KeepDevicePadBytes(PadBlock& block, const PadBlock& fromDevice) {
    constexpr size_t kDirectionByte = 4;
    constexpr size_t kFirstKeptTail = 9;
    block[0] = fromDevice[0];
    block[kDirectionByte] = fromDevice[kDirectionByte];
    std::copy(fromDevice.begin() + kFirstKeptTail, fromDevice.end(), block.begin() + kFirstKeptTail);
}

LightInfoRecord LightOfPadMirror(const PadBlock& mirror, const LightInfoRecord& before) {
    LightInfoRecord light = before;
    light.mode = mirror[kMode];
    light.brightness = mirror[kBrightness];
    light.speed = mirror[kSpeed];
    light.multiColor = mirror[kMultiColour];
    light.red = mirror[kRed];
    light.green = mirror[kGreen];
    light.blue = mirror[kBlue];
    return light;
}

#include "config/mouse_settings_block.h"

#include <algorithm>

namespace {
constexpr size_t kStagesOffset = 14;
constexpr size_t kStageBytes = 9;
constexpr uint8_t kScreenMarker = 1;  // byte 59

void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutStage(uint8_t* at, const DpiStage& stage) {
    at[0] = stage.enabled;
    at[1] = stage.axisMode;
    PutWord(at + 2, stage.x);
    PutWord(at + 4, stage.y);
    at[6] = stage.red;
    at[7] = stage.green;
    at[8] = stage.blue;
}

const CorrectionPreset* FirstSelected(const std::vector<CorrectionPreset>& corrections) {
    const auto it = std::find_if(corrections.begin(), corrections.end(),
                                 [](const CorrectionPreset& c) { return c.selected != 0; });
    return it != corrections.end() ? &*it : nullptr;
}

bool IsStage(int64_t index) {
    return index >= 0 && index < static_cast<int64_t>(kMouseStageCount);
}
}  // namespace

MouseBlock EncodeMouseBlock(const MouseSettings& settings, const std::vector<BuiltInLightMode>& modes) {
    MouseBlock block{};
    const LightInfoRecord& light = settings.light;
    block[1] = DeviceModeCode(modes, light.mode);
    block[2] = light.brightness;
    block[3] = DeviceSpeed(light.speed);
    block[4] = light.direction;
    block[5] = light.multiColor;
    block[6] = light.red;
    block[7] = light.green;
    block[8] = light.blue;
    block[11] = static_cast<uint8_t>(ClampReportRate(settings.system.reportRate));
    block[12] = static_cast<uint8_t>(IsStage(settings.currentStage) ? settings.currentStage : 0);
    for (size_t i = 0; i < std::min(settings.stages.size(), kMouseStageCount); ++i) {
        PutStage(&block[kStagesOffset + i * kStageBytes], settings.stages[i]);
    }
    block[59] = kScreenMarker;
    PutWord(&block[60], settings.screenWidth);
    PutWord(&block[62], settings.screenHeight);
    if (const CorrectionPreset* correction = FirstSelected(settings.corrections)) {
        block[64] = correction->minSquare;
        block[65] = correction->pixelThreshold;
    }
    return block;
}

MouseBlockReading DecodeMouseBlock(const uint8_t* block, const MouseBlockReading& before,
                                   const std::vector<BuiltInLightMode>& modes) {
    MouseBlockReading reading = before;
    LightInfoRecord& light = reading.light;
    const auto known = std::find_if(modes.begin(), modes.end(),
                                    [code = block[1]](const BuiltInLightMode& m) { return m.code == code; });
    if (known != modes.end()) {
        light.mode = static_cast<uint8_t>(known - modes.begin());
    }
    light.brightness = block[2];
    light.speed = DeviceSpeed(block[3]);  // the inversion is its own inverse
    light.multiColor = block[5];
    light.red = block[6];
    light.green = block[7];
    light.blue = block[8];
    if (IsStage(block[12])) {
        reading.currentStage = block[12];
    }
    return reading;
}

std::array<uint32_t, 3> SystemWordsOf(const MouseSystemSettings& s) {
    return {static_cast<uint32_t>(s.mouseSpeed) << 16 | s.doubleClickTime,
            static_cast<uint32_t>(s.scrollPage) << 16 | s.pointerPrecision,
            static_cast<uint32_t>(s.reportRate) << 16 | s.wheelLines};
}

MouseSystemSettings SystemOfWords(const std::array<uint32_t, 3>& words) {
    MouseSystemSettings s;
    s.doubleClickTime = static_cast<uint16_t>(words[0] & 0xFFFF);
    s.mouseSpeed = static_cast<uint16_t>(words[0] >> 16);
    s.pointerPrecision = static_cast<uint16_t>(words[1] & 0xFFFF);
    s.scrollPage = static_cast<uint16_t>(words[1] >> 16);
    s.wheelLines = static_cast<uint16_t>(words[2] & 0xFFFF);
    s.reportRate = static_cast<uint16_t>(words[2] >> 16);
    return s;
}

uint16_t ClampReportRate(int64_t index) {
    return index >= 0 && index < kMouseReportRateCount ? static_cast<uint16_t>(index) : 0;
}

/*
 * Converts between the sensor's slider steps and DPI using the scale read from the information
 * block, parses the DPI edit text, and keeps at least one DPI stage enabled.
 */
#include "config/mouse_dpi.h"

#include <algorithm>
#include <charconv>

namespace {
uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
    // Two bytes, low byte first; at + 1 must lie within bytes.
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool TwoSlope(const DpiScale& scale) {
    return scale.sensor == kTwoSlopeSensor;
}

int KneeDpi(const DpiScale& scale) {
    return kTwoSlopeKnee * scale.step + scale.base;
}
}  // namespace

DpiScale DpiScaleOf(const std::vector<uint8_t>& info) {
    if (info.size() < 16) {
        return {};
    }
    // Sensor from bytes 9–10, step from byte 11, step count from 12–13 and base from 14–15.
    return {WordAt(info, 9), info[11], WordAt(info, 12), WordAt(info, 14)};
}

int DpiOfSteps(const DpiScale& scale, int steps) {
    // For a two-slope scale with step 50 and base 100, the knee is 48·50 + 100 = 2500, so 50 steps
    // show 2500 + 2·200 = 2900.
    if (TwoSlope(scale) && steps > kTwoSlopeKnee) {
        return KneeDpi(scale) + (steps - kTwoSlopeKnee) * kTwoSlopeStepDpi;
    }
    return steps * scale.step + scale.base;
}

int StepsOfDpi(const DpiScale& scale, int64_t dpi) {
    if (scale.step == 0) {
        return 0;
    }
    // In the same scale, 2900 reads back as 48 + 400/200 = 50. The division rounds down, so 2950
    // also gives 50.
    dpi = std::max<int64_t>(dpi, scale.base);
    int64_t steps = 0;
    if (TwoSlope(scale) && dpi > KneeDpi(scale)) {
        steps = kTwoSlopeKnee + (dpi - KneeDpi(scale)) / kTwoSlopeStepDpi;
    } else {
        steps = (dpi - scale.base) / scale.step;
    }
    return static_cast<int>(std::clamp<int64_t>(steps, 0, scale.steps));
}

bool ParseDpiText(std::string_view text, int64_t& dpi) {
    if (text.empty()) {
        dpi = 0;
        return true;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    // The whole text must be consumed. from_chars takes a leading minus but no plus sign or
    // spaces, and a value too large for int64 is an error.
    return error == std::errc() && end == text.data() + text.size();
}

bool StageSwitchable(const std::vector<DpiStage>& stages, int32_t current, size_t index) {
    if (static_cast<int64_t>(index) == current) {
        return false;
    }
    const auto active = std::count_if(stages.begin(), stages.end(), [](const DpiStage& s) { return s.enabled; });
    // An index past the list is never the only active stage.
    const bool onlyActive = active == 1 && index < stages.size() && stages[index].enabled;
    return !onlyActive;
}

void EnsureStage(std::vector<DpiStage>& stages, size_t index) {
    if (stages.size() <= index) {
        stages.resize(index + 1);
    }
}

bool SetStageActive(std::vector<DpiStage>& stages, int32_t current, size_t index, bool on) {
    // Switching on is always allowed; only switching off is checked.
    if (!on && !StageSwitchable(stages, current, index)) {
        return false;
    }
    EnsureStage(stages, index);
    stages[index].enabled = on ? 1 : 0;
    return true;
}

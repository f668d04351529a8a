#pragma once
// The mouse's DPI scale (sensor steps against DPI, from the information block) and the rules of its
// five DPI stages. Pure functions, callable from any thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "config/profile_records.h"

// The sensor whose scale has two slopes: the DPI step up to the knee, 200 DPI a step above it.
constexpr uint16_t kTwoSlopeSensor = 0x3325;
constexpr int kTwoSlopeKnee = 48;
constexpr int kTwoSlopeStepDpi = 200;

struct DpiScale {
    uint16_t sensor = 0;
    uint8_t step = 0;    // DPI per sensor step
    uint16_t steps = 0;  // the slider's maximum
    uint16_t base = 0;   // DPI at step 0
};

// Bytes 9-15 of the 34-byte information block; zeros when the block is shorter.
DpiScale DpiScaleOf(const std::vector<uint8_t>& info);
// The DPI a slider value shows.
int DpiOfSteps(const DpiScale& scale, int steps);
// The slider value of a DPI: below the base reads as the base, the result is kept within 0 and the
// scale's step count, and a scale without a step gives 0. On the two-slope sensor it is the inverse
// of DpiOfSteps: a value shown reads back as the same slider value.
int StepsOfDpi(const DpiScale& scale, int64_t dpi);
// The edit box's text: empty reads as 0; text that is no number (or with other characters after the
// digits) gives false.
bool ParseDpiText(std::string_view text, int64_t& dpi);

// Stage rules. The enable check of stage i can be used unless i is the current stage or the only
// active one (the mouse always keeps one stage to cycle to).
bool StageSwitchable(const std::vector<DpiStage>& stages, int32_t current, size_t index);
// The list grown (with zero stages) so that it has stage `index`.
void EnsureStage(std::vector<DpiStage>& stages, size_t index);
// Switches stage `index` on or off, growing the list; false, nothing changed, when it is switched off
// while not switchable.
bool SetStageActive(std::vector<DpiStage>& stages, int32_t current, size_t index, bool on);

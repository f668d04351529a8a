#pragma once
// The mouse's on-board settings block and its DPI scale: what each byte means, apart from how the
// block travels. Pure functions, callable from any thread.
#include <array>
#include <cstdint>
#include <vector>

#include "config/light_modes.h"
#include "config/profile_records.h"

constexpr size_t kMouseBlockSize = 71;     // the block in memory
constexpr size_t kMouseBlockWritten = 66;  // the bytes written to the mouse
constexpr size_t kMouseProfileStride = 128;
constexpr size_t kMouseStageCount = 5;
constexpr uint16_t kMouseReportRateCount = 5;
constexpr uint16_t kDefaultScreenWidth = 1920;
constexpr uint16_t kDefaultScreenHeight = 1080;
using MouseBlock = std::array<uint8_t, kMouseBlockSize>;

// What the block is built from: the profile's sections and the primary screen's size.
struct MouseSettings {
    std::vector<DpiStage> stages;  // stage i at bytes 14 + 9i; a stage missing from the list is sent as zeros
    int32_t currentStage = 0;
    MouseSystemSettings system;
    LightInfoRecord light;
    std::vector<CorrectionPreset> corrections;  // only the first selected one is sent
    uint16_t screenWidth = kDefaultScreenWidth;
    uint16_t screenHeight = kDefaultScreenHeight;
};

// The block of on-board profile 0. The light mode is sent as its device code (a mode past the built-in
// list as the code at position 0) and the speed inverted; a report rate or a current stage out of range
// is sent as 0, so the mouse never gets an index it has no entry for.
MouseBlock EncodeMouseBlock(const MouseSettings& settings, const std::vector<BuiltInLightMode>& modes);

// What a block read back from the mouse changes: the light state (mode from its code, unchanged when no
// built-in mode has that code; direction and the bytes the block does not carry stay) and the current
// stage (unchanged when the byte is no stage).
struct MouseBlockReading {
    LightInfoRecord light;
    int32_t currentStage = 0;
};
MouseBlockReading DecodeMouseBlock(const uint8_t* block71, const MouseBlockReading& before,
                                   const std::vector<BuiltInLightMode>& modes);

// The pointer settings as the three words of the page operations: A = speed << 16 | double-click time,
// B = scroll by page << 16 | precision, C = report rate << 16 | wheel lines.
std::array<uint32_t, 3> SystemWordsOf(const MouseSystemSettings& system);
MouseSystemSettings SystemOfWords(const std::array<uint32_t, 3>& words);

// A report-rate choice of the page: indices outside 0-4 choose 0.
uint16_t ClampReportRate(int64_t index);

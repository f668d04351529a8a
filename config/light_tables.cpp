#include "config/light_tables.h"

#include <algorithm>
#include <span>

namespace {

// The wheel's rising and falling ramps; each segment holds one channel at 255, one at 0 and moves the third.
constexpr std::array<uint8_t, 32> kWheelRise = {1,   3,   5,   7,   10,  14,  18,  22,  26,  32,  38,
                                                44,  50,  57,  65,  73,  81,  89,  99,  109, 119, 129,
                                                140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
constexpr std::array<uint8_t, 32> kWheelFall = {248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124,
                                                114, 104, 94,  85,  77,  69,  61,  53,  47,  41,  35,
                                                29,  24,  20,  16,  12,  8,   6,   4,   2,   0};

constexpr std::array<uint8_t, 64> kBreathingRise = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

// First step of the breathing rise that the wave curve uses.
constexpr size_t kWaveRiseStart = 16;

constexpr std::array<int, kTopLevel + 1> kRenderTicks = {8, 6, 4, 2, 1};
constexpr std::array<int, kTopLevel + 1> kCometTicks = {16, 12, 8, 4, 2};
constexpr std::array<int, kTopLevel + 1> kUserSpectrumPasses = {10, 8, 5, 3, 1};
constexpr int kFlashUnitMs = 200;

constexpr std::array<Rgb, kWheelSize> MakeWheel() {
    std::array<Rgb, kWheelSize> wheel{};
    for (size_t i = 0; i < 32; ++i) {
        const uint8_t up = kWheelRise[i];
        const uint8_t down = kWheelFall[i];
        wheel[i] = {255, up, 0};
        wheel[32 + i] = {down, 255, 0};
        wheel[64 + i] = {0, 255, up};
        wheel[96 + i] = {0, down, 255};
        wheel[128 + i] = {up, 0, 255};
        wheel[160 + i] = {255, 0, down};
    }
    return wheel;
}

// A rise followed by its mirror: entry 2·Half − 1 − k equals entry k.
template <size_t Half>
constexpr std::array<uint8_t, 2 * Half> Mirrored(std::span<const uint8_t, Half> rise) {
    std::array<uint8_t, 2 * Half> curve{};
    for (size_t k = 0; k < Half; ++k) {
        curve[k] = rise[k];
        curve[2 * Half - 1 - k] = rise[k];
    }
    return curve;
}

size_t LevelIndex(int level) {
    return static_cast<size_t>(std::clamp(level, 0, kTopLevel));
}

}  // namespace

const std::array<Rgb, kWheelSize> kColourWheel = MakeWheel();
const std::array<uint8_t, kBreathingSteps> kBreathingCurve = Mirrored(std::span(kBreathingRise));
const std::array<uint8_t, kWaveSteps> kWaveCurve =
    Mirrored(std::span(kBreathingRise).subspan<kWaveRiseStart>());
const std::array<uint8_t, kTopLevel + 1> kBrightnessTable = {0, 80, 135, 195, 255};
const std::array<Rgb, 4> kFourColours = {{{0, 255, 180}, {0, 255, 0}, {255, 255, 255}, {255, 0, 0}}};

uint8_t BrightnessLevel(int level) {
    return kBrightnessTable[LevelIndex(level)];
}

int RenderTicks(int speed) {
    return kRenderTicks[LevelIndex(speed)];
}

int CometTicks(int speed) {
    return kCometTicks[LevelIndex(speed)];
}

int UserSpectrumPasses(int speed) {
    return kUserSpectrumPasses[LevelIndex(speed)];
}

int FlashPeriodMs(int speed) {
    return RenderTicks(speed) * kFlashUnitMs;
}

LightModeRow MouseLightMode(uint8_t mode, int speed) {
    constexpr std::array<LightRenderer, 10> kRenderers = {LightRenderer::Wave,
                                                          LightRenderer::Spectrum,
                                                          LightRenderer::Breathing,
                                                          LightRenderer::Static,
                                                          LightRenderer::Flash,
                                                          LightRenderer::ColumnComet,
                                                          LightRenderer::LedEffect,
                                                          LightRenderer::FourColourBreathing,
                                                          LightRenderer::FourColourFlash,
                                                          LightRenderer::Off};
    if (mode >= kRenderers.size()) {
        return {LightRenderer::UserEffect, 0};
    }
    const LightRenderer renderer = kRenderers[mode];
    return {renderer, renderer == LightRenderer::ColumnComet ? CometTicks(speed) : RenderTicks(speed)};
}

uint32_t StepCounter(uint32_t counter, uint32_t limit, bool forward) {
    if (limit == 0) {
        return 0;
    }
    if (forward) {
        return counter + 1 < limit ? counter + 1 : 0;
    }
    return counter == 0 || counter > limit ? limit - 1 : counter - 1;
}

uint32_t AdvanceWheelPosition(uint32_t position, uint32_t stride) {
    const uint64_t next = uint64_t{position} + stride;
    return next < kWheelSize ? static_cast<uint32_t>(next) : 0;
}

/*
 * Builds the lighting tables every renderer shares when the program starts, and maps each device
 * kind's light mode number to a renderer and a tick count. The colour wheel comes from two 32-step
 * ramps, and both breathing curves are mirrored copies of one 64-step rise, so editing a ramp
 * changes every effect that reads these tables. Every level taken from a file reaches a table only
 * through LevelIndex or SpeedEntry, and the kind tables get their tick counts through the same
 * accessors.
 */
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
    // Each pass fills step i of all six segments, and segment s covers entries 32·s to 32·s + 31.
    // Rising segments read kWheelRise and falling ones read kWheelFall, so i = 0 gives (255, 1, 0)
    // at entry 0 and (248, 255, 0) at entry 32.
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
    // Writing from both ends at once builds the mirror. For Half 64, steps 0 and 127 both take
    // rise[0], and steps 63 and 64 both take 255, so the peak is held for two steps.
    for (size_t k = 0; k < Half; ++k) {
        curve[k] = rise[k];
        curve[2 * Half - 1 - k] = rise[k];
    }
    return curve;
}

// The clamp comes before the cast, so a negative level never turns into a huge size_t index: level
// -3 reads entry 0 and level 9 reads entry 4.
size_t LevelIndex(int level) {
    return static_cast<size_t>(std::clamp(level, 0, kTopLevel));
}

// A speed table's entry; levels above the table read 0.
int SpeedEntry(const std::array<int, kTopLevel + 1>& table, int speed) {
    // The check must come before LevelIndex, because clamping alone would give level 9 the level-4
    // entry. Negative speeds still read entry 0.
    return speed > kTopLevel ? 0 : table[LevelIndex(speed)];
}

constexpr int kKeyboardShowTicks = 3;   // the keyboard's scripted show, whatever the speed
constexpr int kKeyboardAudioTicks = 2;  // the keyboard's sound display, whatever the speed

}  // namespace

const std::array<Rgb, kWheelSize> kColourWheel = MakeWheel();
const std::array<uint8_t, kBreathingSteps> kBreathingCurve = Mirrored(std::span(kBreathingRise));
// The subspan drops the first 16 rise steps and leaves 48. Mirrored, they give exactly kWaveSteps
// (96) entries, starting and ending at 22.
const std::array<uint8_t, kWaveSteps> kWaveCurve =
    Mirrored(std::span(kBreathingRise).subspan<kWaveRiseStart>());
const std::array<uint8_t, kTopLevel + 1> kBrightnessTable = {0, 80, 135, 195, 255};
const std::array<Rgb, 4> kFourColours = {{{0, 255, 180}, {0, 255, 0}, {255, 255, 255}, {255, 0, 0}}};

uint8_t BrightnessLevel(int level) {
    return kBrightnessTable[LevelIndex(level)];
}

int RenderTicks(int speed) {
    return SpeedEntry(kRenderTicks, speed);
}

int CometTicks(int speed) {
    return SpeedEntry(kCometTicks, speed);
}

int UserSpectrumPasses(int speed) {
    return SpeedEntry(kUserSpectrumPasses, speed);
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
    // Only the column comet uses CometTicks, so at speed 2 it renders every 8 ticks while the
    // other built-in modes render every 4.
    return {renderer, renderer == LightRenderer::ColumnComet ? CometTicks(speed) : RenderTicks(speed)};
}

namespace {

LightModeRow PadLightMode(uint8_t mode, int speed) {
    constexpr std::array<LightRenderer, 9> kRenderers = {
        LightRenderer::Wave,       LightRenderer::Spectrum,  LightRenderer::Breathing,
        LightRenderer::Static,     LightRenderer::Flash,     LightRenderer::UserEffect,
        LightRenderer::LedEffect,  LightRenderer::ColumnComet, LightRenderer::Off};
    // Mode 5 is UserEffect inside the table, so it gets 0 ticks just like modes 9 and above.
    const LightRenderer renderer = mode < kRenderers.size() ? kRenderers[mode] : LightRenderer::UserEffect;
    return {renderer, renderer == LightRenderer::UserEffect ? 0 : RenderTicks(speed)};
}

LightModeRow KeyboardLightMode(uint8_t mode, int speed) {
    if (mode >= FirstUserMode(LightKind::Keyboard)) {
        return {LightRenderer::UserEffect, 0};
    }
    LightRenderer renderer = LightRenderer::KeyboardStep;
    switch (mode) {
        case 5: renderer = LightRenderer::Static; break;
        case 6: renderer = LightRenderer::Breathing; break;
        case 23: renderer = LightRenderer::Flash; break;
        case 26: renderer = LightRenderer::FourColourBreathing; break;
        case 27: renderer = LightRenderer::FourColourFlash; break;
        case 28: renderer = LightRenderer::Off; break;
        case 40: renderer = LightRenderer::Spectrum; break;
        default: break;
    }
    // Modes 13 and 29 return before the speed is read, so their step rate never changes with
    // speed.
    if (mode == 13) {
        return {renderer, kKeyboardShowTicks};
    }
    if (mode == 29) {
        return {renderer, kKeyboardAudioTicks};
    }
    // This range includes the shared modes 5, 6 and 23, so keyboard static at speed 0 renders
    // every 10 ticks, not 8. Modes 0, 25, 28 and 30-45 use RenderTicks.
    const bool stepped = (mode >= 1 && mode <= 24) || mode == 26 || mode == 27;
    return {renderer, stepped ? UserSpectrumPasses(speed) : RenderTicks(speed)};
}

}  // namespace

LightModeRow KindLightMode(LightKind kind, uint8_t mode, int speed) {
    switch (kind) {
        case LightKind::Keyboard: return KeyboardLightMode(mode, speed);
        case LightKind::Pad: return PadLightMode(mode, speed);
        // Mouse, and any value outside the enum, fall through to the mouse table.
        case LightKind::Mouse: break;
    }
    return MouseLightMode(mode, speed);
}

int FirstUserMode(LightKind kind) {
    switch (kind) {
        case LightKind::Keyboard: return 46;
        case LightKind::Pad: return 9;
        case LightKind::Mouse: break;
    }
    return 10;
}

uint32_t StepCounter(uint32_t counter, uint32_t limit, bool forward) {
    if (limit == 0) {
        return 0;
    }
    // With limit 4, going forward turns 3 into 0 and 7 into 0. Going backward turns 0 into 3, 7
    // into 3, and 4 into 3 by the plain decrement.
    if (forward) {
        return counter + 1 < limit ? counter + 1 : 0;
    }
    return counter == 0 || counter > limit ? limit - 1 : counter - 1;
}

uint32_t AdvanceWheelPosition(uint32_t position, uint32_t stride) {
    // Widening to 64 bits keeps a huge stride from wrapping into a small in-range value. An
    // overshoot snaps to 0 instead of wrapping, so 190 + 4 gives 0, not 2.
    const uint64_t next = uint64_t{position} + stride;
    return next < kWheelSize ? static_cast<uint32_t>(next) : 0;
}

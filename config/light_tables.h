#pragma once
// The lighting tables every renderer shares (colour wheel, breathing curves, brightness and speed tables)
// and the two counter rules the renderers step with. Pure data and pure functions, callable from any thread.
//
// Levels that come from files (brightness and speed levels, nominally 0-4) go through the accessors below,
// which clamp them into 0-4, so a damaged profile can never index past a table.
#include <array>
#include <cstdint>

using Rgb = std::array<uint8_t, 3>;  // red, green, blue

constexpr uint32_t kWheelSize = 192;
constexpr uint32_t kBreathingSteps = 128;
constexpr uint32_t kWaveSteps = 96;
constexpr int kTopLevel = 4;  // highest brightness and speed level

// 192 colours in six segments of 32: red→yellow→green→cyan→blue→magenta→red. Entry 0 is (255, 1, 0),
// entry 191 (255, 0, 0).
extern const std::array<Rgb, kWheelSize> kColourWheel;
// Levels 0-255 of one breath: steps 0-63 rise from 0 to 255, steps 64-127 mirror them.
extern const std::array<uint8_t, kBreathingSteps> kBreathingCurve;
// Steps 16-63 of the breathing rise (22 … 255) followed by their mirror (255 … 22).
extern const std::array<uint8_t, kWaveSteps> kWaveCurve;
// LED level of each brightness level: 0, 80, 135, 195, 255.
extern const std::array<uint8_t, kTopLevel + 1> kBrightnessTable;
// The colours the four-colour effects cycle through: (0, 255, 180), (0, 255, 0), (255, 255, 255), (255, 0,
// 0).
extern const std::array<Rgb, 4> kFourColours;

// kBrightnessTable[level], with levels below 0 read as 0 and above 4 as 4.
uint8_t BrightnessLevel(int level);

// Speed tables, indexed by the speed level 0-4; levels below 0 read as 0 and above 4 as 4 (the fastest).
// Light-thread ticks between two renders of the shared effects and of most device modes: 8, 6, 4, 2, 1.
// The same values serve the user effect's breathing, static, flash and wave steps (in passes) and the
// per-LED colour-cycle step (in frames).
int RenderTicks(int speed);
// Ticks between two renders of the comet mode: 16, 12, 8, 4, 2.
int CometTicks(int speed);
// Passes between two renders of the user effect's spectrum step: 10, 8, 5, 3, 1.
int UserSpectrumPasses(int speed);
// Milliseconds between two toggles of a flash or a per-LED blink: RenderTicks(speed) × 200, 1600 … 200.
int FlashPeriodMs(int speed);

// What a light mode runs. The first seven are the shared effects (devices/light_effects.h); the others are
// rendered by the device kind.
enum class LightRenderer : uint8_t {
    Spectrum,
    Breathing,
    Static,
    Flash,
    FourColourBreathing,
    FourColourFlash,
    Off,
    Wave,
    ColumnComet,
    LedEffect,
    UserEffect,
};

struct LightModeRow {
    LightRenderer renderer;
    int ticks;  // light-thread ticks between two renders; 0 = called on every pass (user effects)
};

// The mouse's light mode table: 0 wave, 1 spectrum, 2 breathing, 3 static, 4 flash, 5 column comet,
// 6 LED effect, 7 four-colour breathing, 8 four-colour flash, 9 off, 10 and above the user effect.
// Mode 5 counts CometTicks(speed), the user effect 0, every other mode RenderTicks(speed).
LightModeRow MouseLightMode(uint8_t mode, int speed);

// The counter after one step in a direction, always below limit. Forward: counter + 1, or 0 when that
// reaches the limit. Backward: counter - 1, or limit - 1 from 0. A counter already at or past the limit
// (a stale state) goes to 0 forward and to limit - 1 backward. A limit of 0 gives 0.
uint32_t StepCounter(uint32_t counter, uint32_t limit, bool forward);

// A colour-wheel position moved on by stride: position + stride, or 0 when that reaches 192.
uint32_t AdvanceWheelPosition(uint32_t position, uint32_t stride);

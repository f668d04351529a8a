#pragma once
// The lighting tables every renderer shares (colour wheel, breathing curves, brightness and speed tables)
// and the two counter rules the renderers step with. Pure data and pure functions, callable from any thread.
//
// Levels that come from files (brightness and speed levels, nominally 0-4) go through the accessors below,
// so a damaged profile can never index past a table: a brightness level is clamped into 0-4, a speed level
// above 4 reads 0 from every speed table (a threshold of 0 renders on every pass, a flash period of 0
// toggles on every render).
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

// Speed tables, indexed by the speed level 0-4; levels below 0 read as level 0, levels above 4 read 0.
// Light-thread ticks between two renders of the shared effects and of most device modes: 8, 6, 4, 2, 1.
// The same values serve the user effect's breathing, static, flash and wave steps (in passes) and the
// per-LED colour-cycle step (in frames).
int RenderTicks(int speed);
// Ticks between two renders of the comet mode: 16, 12, 8, 4, 2.
int CometTicks(int speed);
// Passes between two renders of the user effect's spectrum step, and ticks between two steps of most
// keyboard modes: 10, 8, 5, 3, 1.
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
    KeyboardStep,  // a keyboard mode the keyboard renders itself
};

struct LightModeRow {
    LightRenderer renderer;
    int ticks;  // light-thread ticks between two renders; 0 = called on every pass (user effects)
};

// Whose light mode numbering a light thread follows.
enum class LightKind : uint8_t { Mouse, Keyboard, Pad };  // Pad: the mouse pad and the headset

// The mouse's light mode table: 0 wave, 1 spectrum, 2 breathing, 3 static, 4 flash, 5 column comet,
// 6 LED effect, 7 four-colour breathing, 8 four-colour flash, 9 off, 10 and above the user effect.
// Mode 5 counts CometTicks(speed), the user effect 0, every other mode RenderTicks(speed).
LightModeRow MouseLightMode(uint8_t mode, int speed);
// The table of a kind. The mouse pad and headset: 0 wave, 1 spectrum, 2 breathing, 3 static, 4 flash,
// 5 the user effect, 6 LED comet (LedEffect), 7 column comet, 8 off, 9 and above the user effect; every
// render at RenderTicks(speed). The keyboard: 5 static, 6 breathing, 23 flash, 26 four-colour
// breathing, 27 four-colour flash, 28 off and 40 spectrum are shared, modes 0-45 otherwise its own steps,
// 46 and above the user effect; modes 1-24 and 26-27 step every UserSpectrumPasses(speed) ticks, 13
// every 3 and 29 every 2 whatever the speed, the rest every RenderTicks(speed).
LightModeRow KindLightMode(LightKind kind, uint8_t mode, int speed);
// The first mode of a kind that plays a user effect (the number of built-in modes): 10, 46 and 9.
// Mode m at or above it plays entry m - FirstUserMode of the device's user effect list.
int FirstUserMode(LightKind kind);

// The counter after one step in a direction, always below limit. Forward: counter + 1, or 0 when that
// reaches the limit. Backward: counter - 1, or limit - 1 from 0. A counter already at or past the limit
// (a stale state) goes to 0 forward and to limit - 1 backward. A limit of 0 gives 0.
uint32_t StepCounter(uint32_t counter, uint32_t limit, bool forward);

// A colour-wheel position moved on by stride: position + stride, or 0 when that reaches 192.
uint32_t AdvanceWheelPosition(uint32_t position, uint32_t stride);

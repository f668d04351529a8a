#pragma once
// The player of a user light effect: its steps play in order, each for its "Time" in milliseconds, then
// the next (after the last, the first). Called on every pass of the light thread, so the step thresholds
// count passes. Pure functions over caller-owned state, called under the device's frame lock.
#include <cstdint>
#include <optional>
#include <span>

#include "config/profile_records.h"
#include "devices/light_effects.h"

// Step kinds ("LEDREGMode" of a step).
enum UserStepKind : uint8_t {
    STEP_BREATHING = 0,
    STEP_STATIC = 1,
    STEP_FLASH = 2,
    STEP_WAVE = 4,
    STEP_SPECTRUM = 5,
};

struct UserEffectState {
    size_t step = 0;           // index of the playing step
    bool started = false;      // false: the next pass starts the step clock
    uint64_t stepStartMs = 0;  // when the playing step began
    uint32_t phase = 0;        // shared by all steps: breathing 0-127, static 0-8, flash 0-127
    uint32_t passes = 0;       // passes since the last threshold
    uint32_t position = 0;     // wave and spectrum wheel position, 0-191
    bool on = false;           // flash: starts dark and lights at its first toggle
    uint64_t lastToggleMs = 0;
};

// One pass. Moves on to the step due at nowMs, then renders it into lights with the light state's speed
// for the flash period. Per step kind (the threshold is RenderTicks(step speed), or
// UserSpectrumPasses(step speed) for the spectrum; at the threshold the pass counter restarts):
//   breathing: at the threshold the phase moves on modulo 128; the step's colour (multi-colour: wheel
//     entry 0) at curve128[phase] × step brightness level / 256.
//   static: at the threshold the phase moves on modulo 9; the step's colour at its brightness level.
//   flash: every pass the phase moves on modulo 128; toggles once the light state's flash period has
//     passed; lit: the step's colour (multi-colour: wheel[phase + 14]); dark: black.
//   wave: at the threshold the position moves on modulo 192. Start = position + 1 (0 after 191) with the
//     direction clear, 192 - position (191 at 0) with it set; LED j takes wheel[(start + 12j) % 192] at the
//     brightness level (multi-colour), else the step's colour at level × curve96[(start + 12(j+1)) % 96] / 256.
//   spectrum: at the threshold the position moves on modulo 192; every LED wheel[position].
//   any other kind renders nothing.
// An empty list renders every LED off. Steps with a Time of 0 or less last no time; when all do, the
// first due step keeps playing. Returns true when the lights were written.
bool PlayUserEffect(std::span<const EffectStep> steps, const LightInfoRecord& light, UserEffectState& state,
                    uint64_t nowMs, std::span<LightEntry> lights);

// When the lights next change on their own: nothing when they never will (an empty list, or one step
// that renders the same every pass); the end of the playing step when it renders the same every pass;
// nowMs when every pass may change them.
std::optional<uint64_t> UserEffectNextChangeMs(std::span<const EffectStep> steps, const UserEffectState& state,
                                               uint64_t nowMs);

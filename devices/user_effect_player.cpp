/*
 * Plays a looping list of user light steps into a strip of LEDs. PlayUserEffect first runs
 * FollowClock to move the caller's state to the step due now, then Render draws that step from the
 * pass counter, phase, wheel position and flash toggle kept in UserEffectState.
 * UserEffectNextChangeMs reads the same state to tell the caller when the lights next need
 * redrawing. The state must be carried from call to call; clearing started restarts the step
 * clock.
 */
#include "devices/user_effect_player.h"

#include <algorithm>

#include "config/light_tables.h"

namespace {

constexpr uint32_t kStaticPhases = 9;
constexpr uint32_t kFlashWheelOffset = 14;
constexpr uint32_t kWaveSpacing = 12;

uint64_t Duration(const EffectStep& step) {
    // A Time of 0 or less counts as no time, so the clock passes straight over such a step.
    return step.time > 0 ? static_cast<uint64_t>(step.time) : 0;
}

uint64_t TotalDuration(std::span<const EffectStep> steps) {
    uint64_t total = 0;
    for (const EffectStep& step : steps) {
        total += Duration(step);
    }
    return total;
}

// Moves the state on to the step that is due at nowMs.
void FollowClock(std::span<const EffectStep> steps, UserEffectState& state, uint64_t nowMs) {
    // Wraps an index left over from a longer list. The list must not be empty, because the modulo
    // would divide by zero; PlayUserEffect checks this first.
    state.step %= steps.size();
    // The clock also restarts when time goes backwards, which keeps the unsigned subtraction below
    // from wrapping.
    if (!state.started || nowMs < state.stepStartMs) {
        state.started = true;
        state.stepStartMs = nowMs;
    }
    const uint64_t total = TotalDuration(steps);
    // With every duration zero the clock never moves and the current step keeps playing. Returning
    // here also avoids dividing by zero.
    if (total == 0) {
        return;
    }
    uint64_t elapsed = nowMs - state.stepStartMs;
    // Whole rounds (a long stall) are skipped at once.
    state.stepStartMs += elapsed / total * total;
    elapsed %= total;
    // Example: durations 100, 0, 50 (total 150), step 0, elapsed 120. Step 0 ends with 20 left,
    // the zero-length step 1 is passed over, and 20 < 50 stops at step 2. The loop ends because
    // elapsed is below total.
    while (elapsed >= Duration(steps[state.step])) {
        elapsed -= Duration(steps[state.step]);
        state.stepStartMs += Duration(steps[state.step]);
        state.step = (state.step + 1) % steps.size();
    }
}

// Counts the pass; true when the pass counter reached the threshold and restarted.
bool CountPass(UserEffectState& state, int threshold) {
    // A threshold of 0 or less fires on every pass.
    if (++state.passes < static_cast<uint32_t>(std::max(threshold, 0))) {
        return false;
    }
    state.passes = 0;
    return true;
}

LightEntry Lit(const Rgb& colour, uint8_t level) {
    return {colour[0], colour[1], colour[2], level};
}

Rgb StepColour(const EffectStep& step) {
    return {step.red, step.green, step.blue};
}

bool Render(const EffectStep& step, const LightInfoRecord& light, UserEffectState& state, uint64_t nowMs,
            std::span<LightEntry> lights) {
    const uint8_t level = BrightnessLevel(step.brightness);
    const bool multi = step.multiColor != 0;
    // All step kinds share phase and position, so they are wrapped first to keep a value left by
    // another kind inside this kind's tables.
    state.phase %= kBreathingSteps;
    state.position %= kWheelSize;
    switch (step.mode) {
        case STEP_BREATHING: {
            if (CountPass(state, RenderTicks(step.speed))) {
                state.phase = (state.phase + 1) % kBreathingSteps;
            }
            const Rgb colour = multi ? kColourWheel[0] : StepColour(step);
            // Example: curve value 128 at brightness level 200 gives 128 × 200 / 256 = 100.
            std::fill(lights.begin(), lights.end(), Lit(colour, static_cast<uint8_t>(kBreathingCurve[state.phase] * level / 256)));
            return true;
        }
        case STEP_STATIC:
            if (CountPass(state, RenderTicks(step.speed))) {
                state.phase = (state.phase + 1) % kStaticPhases;
            }
            std::fill(lights.begin(), lights.end(), Lit(StepColour(step), level));
            return true;
        case STEP_FLASH: {
            state.phase = (state.phase + 1) % kBreathingSteps;
            // The pass counter still runs, but the toggle follows wall time and the light's speed,
            // not the step's threshold.
            CountPass(state, RenderTicks(step.speed));
            // lastToggleMs starts at 0, so the first toggle, which lights the LEDs, comes as soon
            // as nowMs reaches one period.
            if (nowMs - state.lastToggleMs >= static_cast<uint64_t>(FlashPeriodMs(light.speed))) {
                state.on = !state.on;
                state.lastToggleMs = nowMs;
            }
            const Rgb colour = multi ? kColourWheel[state.phase + kFlashWheelOffset] : StepColour(step);
            std::fill(lights.begin(), lights.end(), state.on ? Lit(colour, level) : LightEntry{});
            return true;
        }
        case STEP_WAVE: {
            if (CountPass(state, RenderTicks(step.speed))) {
                state.position = (state.position + 1) % kWheelSize;
            }
            // Example: at position 5 the start is 187 with the direction set and 6 with it clear.
            const uint32_t start = step.direction != 0 ? (state.position == 0 ? kWheelSize - 1 : kWheelSize - state.position)
                                                       : (state.position + 1) % kWheelSize;
            for (size_t j = 0; j < lights.size(); ++j) {
                // The sum is 64-bit, so start + 12j cannot overflow on a long strip.
                const uint64_t offset = start + kWaveSpacing * j;
                lights[j] = multi ? Lit(kColourWheel[offset % kWheelSize], level)
                                  : Lit(StepColour(step), static_cast<uint8_t>(
                                                              level * kWaveCurve[(offset + kWaveSpacing) % kWaveSteps] / 256));
            }
            return true;
        }
        case STEP_SPECTRUM:
            if (CountPass(state, UserSpectrumPasses(step.speed))) {
                state.position = (state.position + 1) % kWheelSize;
            }
            std::fill(lights.begin(), lights.end(), Lit(kColourWheel[state.position], level));
            return true;
        default:
            return false;
    }
}

// Only static steps and unknown kinds count here. Static advances its phase, but nothing it draws
// depends on that phase.
bool RendersTheSameEveryPass(const EffectStep& step) {
    return step.mode != STEP_BREATHING && step.mode != STEP_FLASH && step.mode != STEP_WAVE &&
           step.mode != STEP_SPECTRUM;
}

}  // namespace

bool PlayUserEffect(std::span<const EffectStep> steps, const LightInfoRecord& light, UserEffectState& state,
                    uint64_t nowMs, std::span<LightEntry> lights) {
    if (steps.empty()) {
        std::fill(lights.begin(), lights.end(), LightEntry{});
        return true;
    }
    FollowClock(steps, state, nowMs);
    return Render(steps[state.step], light, state, nowMs, lights);
}

std::optional<uint64_t> UserEffectNextChangeMs(std::span<const EffectStep> steps, const UserEffectState& state,
                                               uint64_t nowMs) {
    if (steps.empty() || (state.started && steps.size() == 1 && RendersTheSameEveryPass(steps.front()))) {
        return std::nullopt;
    }
    // Before the clock starts, or with a stale index, the next pass must settle the state, so a
    // change is due now.
    if (!state.started || state.step >= steps.size() || !RendersTheSameEveryPass(steps[state.step])) {
        return nowMs;
    }
    if (TotalDuration(steps) == 0) {
        return std::nullopt;  // the clock never moves on from this step
    }
    // The max keeps an overdue step end from being reported as a time in the past.
    return std::max(nowMs, state.stepStartMs + Duration(steps[state.step]));
}

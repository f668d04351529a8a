/*
 * Steps the shared and synchronised effects and encodes light frames. Render holds all of the
 * effect logic: it first brings the caller's EffectState back into range, then advances the
 * counters for the chosen renderer and returns one colour and level. StepSharedEffect and
 * StepSyncEffect differ only in how they choose a renderer and the wheel stride used per flash
 * toggle. RenderSharedEffect copies the one entry to every light, and EncodeLightFrame scales each
 * entry into bytes.
 */
#include "devices/light_effects.h"

#include <algorithm>

namespace {

constexpr uint32_t kBreathingColourStride = 16;
constexpr uint32_t kFlashColourStride = 16;
constexpr uint32_t kSyncBlinkColourStride = 14;

// The enumerator values 0-4 are the effect numbers StepSyncEffect accepts, so their order must not
// change.
enum SyncEffect { kSyncBreathing, kSyncStatic, kSyncBlink, kSyncWheel, kSyncOff };

LightEntry Lit(const Rgb& colour, uint8_t level) {
    return {colour[0], colour[1], colour[2], level};
}

// Direction 0 steps backward; any other value steps forward.
bool Forward(const LightInfoRecord& light) {
    return light.direction != 0;
}

Rgb ChosenColour(const LightInfoRecord& light, const EffectState& state) {
    return light.multiColor != 0 ? kColourWheel[state.wheel] : Rgb{light.red, light.green, light.blue};
}

uint32_t NextFourColour(uint32_t index) {
    return (index + 1) % kFourColours.size();
}

// Steps the breathing phase; true when it has just come round to 0.
bool StepBreathing(const LightInfoRecord& light, EffectState& state) {
    state.phase = StepCounter(state.phase, kBreathingSteps, Forward(light));
    return state.phase == 0;
}

// Scales the curve by the brightness level: a curve value of 128 at level 200 gives 128 × 200 /
// 256 = 100.
uint8_t BreathingLevel(const LightInfoRecord& light, const EffectState& state) {
    return static_cast<uint8_t>(kBreathingCurve[state.phase] * BrightnessLevel(light.brightness) / 256);
}

// Toggles the flash phase once its period has passed since the last toggle; true when it toggled. The
// unsigned difference also toggles when the clock is behind the state, which restarts the period.
bool StepFlash(const LightInfoRecord& light, EffectState& state, uint64_t nowMs) {
    // For example, with a 500 ms period and the last toggle at 1000, a time of 1400 returns false
    // and a time of 1500 toggles.
    if (nowMs - state.lastToggleMs < static_cast<uint64_t>(FlashPeriodMs(light.speed))) {
        return false;
    }
    state.on = !state.on;
    state.lastToggleMs = nowMs;
    return true;
}

// The dark phase is an all-zero entry, level included.
LightEntry LitOrDark(bool on, const Rgb& colour, const LightInfoRecord& light) {
    return on ? Lit(colour, BrightnessLevel(light.brightness)) : LightEntry{};
}

// One render of a shared effect; flashStride is how far a flash toggle moves the wheel position.
std::optional<LightEntry> Render(LightRenderer renderer, const LightInfoRecord& light, EffectState& state,
                                 uint64_t nowMs, uint32_t flashStride) {
    // Wrapping first keeps the table lookups below in range: a stale phase of 130 becomes 2 with
    // 128 breathing steps.
    state.phase %= kBreathingSteps;
    state.wheel %= kWheelSize;
    state.fourColour %= kFourColours.size();
    switch (renderer) {
        case LightRenderer::Spectrum:
            state.wheel = StepCounter(state.wheel, kWheelSize, Forward(light));
            return Lit(kColourWheel[state.wheel], BrightnessLevel(light.brightness));
        case LightRenderer::Breathing:
            if (StepBreathing(light, state)) {
                state.wheel = AdvanceWheelPosition(state.wheel, kBreathingColourStride);
            }
            return Lit(ChosenColour(light, state), BreathingLevel(light, state));
        case LightRenderer::FourColourBreathing:
            if (StepBreathing(light, state)) {
                state.fourColour = NextFourColour(state.fourColour);
            }
            return Lit(kFourColours[state.fourColour], BreathingLevel(light, state));
        case LightRenderer::Static:
            // Static ignores both multiColor and the state, so it always shows the record's own
            // colour.
            return Lit({light.red, light.green, light.blue}, BrightnessLevel(light.brightness));
        case LightRenderer::Flash:
            if (StepFlash(light, state, nowMs)) {
                state.wheel = AdvanceWheelPosition(state.wheel, flashStride);
            }
            return LitOrDark(state.on, ChosenColour(light, state), light);
        case LightRenderer::FourColourFlash:
            // The colour moves on as the lights go dark, so each lit phase shows the next of the four;
            // moving it on every toggle would light only two of them.
            if (StepFlash(light, state, nowMs) && !state.on) {
                state.fourColour = NextFourColour(state.fourColour);
            }
            return LitOrDark(state.on, kFourColours[state.fourColour], light);
        case LightRenderer::Off:
            return LightEntry{};
        // These renderers have no shared render and fall through to an empty result.
        case LightRenderer::Wave:
        case LightRenderer::ColumnComet:
        case LightRenderer::LedEffect:
        case LightRenderer::UserEffect:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LightEntry> StepSharedEffect(LightRenderer renderer, const LightInfoRecord& light,
                                           EffectState& state, uint64_t nowMs) {
    return Render(renderer, light, state, nowMs, kFlashColourStride);
}

// An empty span still steps the state and returns true.
bool RenderSharedEffect(LightRenderer renderer, const LightInfoRecord& light, EffectState& state,
                        uint64_t nowMs, std::span<LightEntry> lights) {
    const std::optional<LightEntry> entry = StepSharedEffect(renderer, light, state, nowMs);
    if (!entry) {
        return false;
    }
    std::fill(lights.begin(), lights.end(), *entry);
    return true;
}

// The dereferences cannot fail, because every renderer used here returns a value.
LightEntry StepSyncEffect(int effect, const LightInfoRecord& light, EffectState& state, uint64_t nowMs) {
    switch (effect) {
        case kSyncBreathing:
            return *Render(LightRenderer::Breathing, light, state, nowMs, kFlashColourStride);
        case kSyncStatic:
            return *Render(LightRenderer::Static, light, state, nowMs, kFlashColourStride);
        case kSyncBlink:
            return *Render(LightRenderer::Flash, light, state, nowMs, kSyncBlinkColourStride);
        // Works on a copy with direction forced to 1, so the wheel always steps forward and the
        // caller's record stays unchanged.
        case kSyncWheel: {
            LightInfoRecord forward = light;
            forward.direction = 1;
            return *Render(LightRenderer::Spectrum, forward, state, nowMs, kFlashColourStride);
        }
        case kSyncOff:
        default:
            return LightEntry{};
    }
}

// For example, red 255 at brightness 128 sends 127, and even brightness 255 sends 254 rather than
// 255. An empty span gives an empty frame.
std::vector<uint8_t> EncodeLightFrame(std::span<const LightEntry> lights) {
    std::vector<uint8_t> frame(lights.size() * 3);
    for (size_t i = 0; i < lights.size(); ++i) {
        const LightEntry& e = lights[i];
        frame[i * 3] = static_cast<uint8_t>(e.red * e.brightness / 256);
        frame[i * 3 + 1] = static_cast<uint8_t>(e.green * e.brightness / 256);
        frame[i * 3 + 2] = static_cast<uint8_t>(e.blue * e.brightness / 256);
    }
    return frame;
}

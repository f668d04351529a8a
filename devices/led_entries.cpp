#include "devices/led_entries.h"

#include <algorithm>

#include "config/light_tables.h"

namespace {

constexpr uint32_t kBreathingColourStride = 16;
constexpr uint32_t kBlinkColourStride = 14;
constexpr uint32_t kBreathingBaseStep = 4;

LightEntry Lit(const Rgb& colour, uint8_t level) {
    return {colour[0], colour[1], colour[2], level};
}

Rgb EntryColour(const LightZoneEntry& entry, const LedEntryState& state) {
    return entry.multiColor != 0 ? kColourWheel[state.colour] : Rgb{entry.red, entry.green, entry.blue};
}

// The entry's next look, or nothing for a kind that leaves its LED alone.
std::optional<LightEntry> Step(const LightZoneEntry& entry, LedEntryState& state, uint64_t nowMs) {
    state.phase %= kBreathingSteps;
    state.colour %= kWheelSize;
    const uint8_t level = BrightnessLevel(entry.brightness);
    switch (entry.mode) {
        case LED_BREATHING:
            state.phase += entry.speed + kBreathingBaseStep;
            if (state.phase >= kBreathingSteps) {
                state.phase = 0;
                state.colour = AdvanceWheelPosition(state.colour, kBreathingColourStride);
            }
            return Lit(EntryColour(entry, state), static_cast<uint8_t>(kBreathingCurve[state.phase] * level / 256));
        case LED_STATIC:
            return Lit({entry.red, entry.green, entry.blue}, level);
        case LED_BLINK:
            if (nowMs - state.lastToggleMs >= static_cast<uint64_t>(FlashPeriodMs(entry.speed))) {
                state.on = !state.on;
                state.lastToggleMs = nowMs;
                state.colour = AdvanceWheelPosition(state.colour, kBlinkColourStride);
            }
            return state.on ? Lit(EntryColour(entry, state), level) : LightEntry{};
        case LED_COLOUR_CYCLE:
            if (++state.counter >= static_cast<uint32_t>(RenderTicks(entry.speed))) {
                state.counter = 0;
                state.colour = AdvanceWheelPosition(state.colour, 1);
            }
            return Lit(kColourWheel[state.colour], level);
        case LED_OFF:
            return LightEntry{};
        default:
            return std::nullopt;
    }
}

}  // namespace

void RenderLedEntries(std::span<const LightZoneEntry> entries, std::span<LedEntryState> states, uint64_t nowMs,
                      std::span<LightEntry> lights) {
    const size_t n = std::min({entries.size(), states.size(), lights.size()});
    for (size_t i = 0; i < n; ++i) {
        if (entries[i].present == 0) {
            continue;
        }
        if (const std::optional<LightEntry> look = Step(entries[i], states[i], nowMs)) {
            lights[i] = *look;
        }
    }
}

bool LedEntriesStill(std::span<const LightZoneEntry> entries) {
    return std::none_of(entries.begin(), entries.end(), [](const LightZoneEntry& e) {
        return e.present != 0 && (e.mode == LED_BREATHING || e.mode == LED_BLINK || e.mode == LED_COLOUR_CYCLE);
    });
}

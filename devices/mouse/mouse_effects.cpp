#include "devices/mouse/mouse_effects.h"

#include <algorithm>
#include <array>

#include "config/light_tables.h"

namespace {
constexpr int kColumnStride = 7;
constexpr uint32_t kCometColourStride = 12;
constexpr int kReactionStep = 15;

constexpr std::array<int, 2> kColumn0{0, 13}, kColumn1{1, 12}, kColumn2{2, 11}, kColumn3{3, 10}, kColumn4{4, 9},
    kColumn5{5, 8};
constexpr std::array<int, 3> kColumn6{6, 14, 7};

uint8_t Scaled(uint8_t brightnessLevel, int level) {
    return static_cast<uint8_t>(BrightnessLevel(brightnessLevel) * level / 256);
}

Rgb LightColour(const LightInfoRecord& light) {
    return {light.red, light.green, light.blue};
}

void PaintColumn(std::span<LightEntry> lights, int column, const Rgb& colour, uint8_t level) {
    for (const int led : MouseColumnLeds(column)) {
        if (led < static_cast<int>(lights.size())) {
            lights[led] = LightEntry{colour[0], colour[1], colour[2], level};
        }
    }
}
}  // namespace

std::span<const int> MouseColumnLeds(int column) {
    switch (column) {
        case 0: return kColumn0;
        case 1: return kColumn1;
        case 2: return kColumn2;
        case 3: return kColumn3;
        case 4: return kColumn4;
        case 5: return kColumn5;
        case 6: return kColumn6;
        default: return {};
    }
}

void RenderMouseWave(const LightInfoRecord& light, MouseEffectState& state, std::span<LightEntry> lights) {
    const bool multi = light.multiColor != 0;
    const uint32_t limit = multi ? kWheelSize : kWaveSteps;
    state.wave = StepCounter(state.wave, limit, light.direction != 0);
    for (int c = 0; c < kMouseColumns; ++c) {
        const uint32_t at = (state.wave + 1 + kColumnStride * c) % limit;
        if (multi) {
            PaintColumn(lights, c, kColourWheel[at], BrightnessLevel(light.brightness));
        } else {
            PaintColumn(lights, c, LightColour(light), Scaled(light.brightness, kWaveCurve[at]));
        }
    }
}

void RenderMouseComet(const LightInfoRecord& light, const uint8_t (&levels)[kMouseColumns], MouseEffectState& state,
                      std::span<LightEntry> lights) {
    state.cometColour = StepCounter(state.cometColour, kWheelSize, light.direction != 0);
    const int entering = light.direction != 0 ? 0 : kMouseColumns - 1;
    for (int c = 0; c < kMouseColumns; ++c) {
        Rgb colour = LightColour(light);
        if (light.multiColor != 0) {
            state.cometColour = AdvanceWheelPosition(state.cometColour % kWheelSize, kCometColourStride);
            colour = kColourWheel[state.cometColour];
            const int first = MouseColumnLeds(c).front();
            if (levels[entering] != 0 && first < static_cast<int>(lights.size())) {
                colour = {lights[first].red, lights[first].green, lights[first].blue};
            }
        }
        PaintColumn(lights, c, colour, Scaled(light.brightness, levels[c]));
    }
}

void RenderMouseReactive(const LightInfoRecord& light, MouseEffectState& state, bool clicked, uint32_t random,
                         std::span<LightEntry> lights) {
    using Reaction = MouseEffectState::Reaction;
    for (MouseEffectState::Led& led : state.leds) {
        if (clicked) {
            led = {Reaction::Rising, 255, static_cast<uint8_t>(random % kWheelSize)};
        } else if (led.state == Reaction::Rising) {
            const bool top = led.level == 255;
            led.level = static_cast<uint8_t>(std::min(255, led.level + kReactionStep));
            led.state = top ? Reaction::Falling : Reaction::Rising;
        } else if (led.state == Reaction::Falling) {
            led.level = static_cast<uint8_t>(std::max(0, led.level - kReactionStep));
            led.state = led.level == 0 ? Reaction::Idle : Reaction::Falling;
        }
    }
    const size_t count = std::min<size_t>(lights.size(), kMouseLeds);
    for (size_t i = 0; i < count; ++i) {
        const MouseEffectState::Led& led = state.leds[i];
        const Rgb colour = light.multiColor != 0 ? kColourWheel[led.colour] : LightColour(light);
        lights[i] = LightEntry{colour[0], colour[1], colour[2], Scaled(light.brightness, led.level)};
    }
}

#include "devices/mousepad/pad_effects.h"

#include "config/light_tables.h"

namespace {
constexpr uint32_t kCometColourStride = 12;
constexpr int kColumnLeds[kPadColumns][2] = {{1, 14}, {2, 13}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}};
}  // namespace

std::span<const int> PadColumnLeds(int column) {
    if (column < 0 || column >= kPadColumns) {
        return {};
    }
    return kColumnLeds[column];
}

void RenderPadWave(const LightInfoRecord& light, const PadWaveShape& shape, uint32_t& position,
                   std::span<LightEntry> lights) {
    const bool multi = light.multiColor != 0;
    const uint32_t limit = multi ? kWheelSize : kWaveSteps;
    const uint32_t steps = multi ? 1 : shape.curveStep;
    for (uint32_t s = 0; s < steps; ++s) {
        position = StepCounter(position, limit, light.direction != 0);
    }
    const uint8_t level = BrightnessLevel(light.brightness);
    for (size_t i = 0; i < lights.size(); ++i) {
        if (multi) {
            const Rgb& c = kColourWheel[(position + 1 + shape.wheelStride * i) % kWheelSize];
            lights[i] = LightEntry{c[0], c[1], c[2], level};
        } else {
            const uint32_t at = (position + shape.curveOffset + shape.curveStride * i) % kWaveSteps;
            lights[i] = LightEntry{light.red, light.green, light.blue,
                                   static_cast<uint8_t>(level * kWaveCurve[at] / 256)};
        }
    }
}

void RenderPadComet(const LightInfoRecord& light, PadCometGroups groups, std::span<const uint8_t> levels,
                    uint32_t& colourPosition, std::span<LightEntry> lights) {
    if (levels.empty()) {
        return;
    }
    colourPosition = StepCounter(colourPosition, kWheelSize, light.direction != 0);
    const uint8_t entering = levels[light.direction != 0 ? 0 : levels.size() - 1];
    const uint8_t brightness = BrightnessLevel(light.brightness);
    for (size_t g = 0; g < levels.size(); ++g) {
        const int single = static_cast<int>(g);
        const std::span<const int> leds =
            groups == PadCometGroups::Columns ? PadColumnLeds(single) : std::span<const int>(&single, 1);
        Rgb colour{light.red, light.green, light.blue};
        if (light.multiColor != 0) {
            colourPosition = AdvanceWheelPosition(colourPosition % kWheelSize, kCometColourStride);
            colour = kColourWheel[colourPosition];
            if (entering != 0 && !leds.empty() && leds.front() < static_cast<int>(lights.size())) {
                const LightEntry& first = lights[static_cast<size_t>(leds.front())];
                colour = {first.red, first.green, first.blue};
            }
        }
        const auto level = static_cast<uint8_t>(brightness * levels[g] / 256);
        for (const int led : leds) {
            if (led < static_cast<int>(lights.size())) {
                lights[static_cast<size_t>(led)] = LightEntry{colour[0], colour[1], colour[2], level};
            }
        }
    }
}

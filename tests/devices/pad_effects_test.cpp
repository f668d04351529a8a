// The mouse pad's and the headset's renderers: the wave's strides per kind and the comets over the
// pad's LED columns, clipped to the headset's 13 positions.
#include <gtest/gtest.h>

#include <vector>

#include "config/light_tables.h"
#include "devices/mousepad/pad_effects.h"

namespace {
LightInfoRecord Light(bool multi, bool direction) {
    LightInfoRecord l;
    l.brightness = 4;
    l.multiColor = multi ? 1 : 0;
    l.direction = direction ? 1 : 0;
    l.red = 200;
    l.green = 100;
    l.blue = 50;
    return l;
}
}  // namespace

TEST(PadEffects, WaveUsesEachKindsStrides) {
    struct Case {
        const char* name;
        PadWaveShape shape;
        bool multi;
        uint32_t position;  // after one render from 0, direction set
        uint32_t led2;      // the table index LED 2 shows
    };
    const Case cases[] = {
        {"pad multi", kPadWaveShape, true, 1, (1 + 1 + 14) % kWheelSize},
        {"pad curve", kPadWaveShape, false, 1, (1 + 1 + 14) % kWaveSteps},
        {"headset multi", kHeadsetWaveShape, true, 1, (1 + 1 + 32) % kWheelSize},
        {"headset curve", kHeadsetWaveShape, false, 3, (3 + 0 + 20) % kWaveSteps},  // three steps a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LightEntry> lights(15);
        uint32_t position = 0;
        RenderPadWave(Light(c.multi, true), c.shape, position, lights);
        EXPECT_EQ(position, c.position);
        const uint8_t top = BrightnessLevel(4);
        if (c.multi) {
            const Rgb& w = kColourWheel[c.led2];
            EXPECT_EQ(lights[2], (LightEntry{w[0], w[1], w[2], top}));
        } else {
            EXPECT_EQ(lights[2],
                      (LightEntry{200, 100, 50, static_cast<uint8_t>(top * kWaveCurve[c.led2] / 256)}));
        }
    }
    // Without the direction the curve position runs back, wrapping below 0.
    uint32_t position = 1;
    std::vector<LightEntry> lights(13);
    RenderPadWave(Light(false, false), kHeadsetWaveShape, position, lights);
    EXPECT_EQ(position, kWaveSteps - 2);
}

TEST(PadEffects, ColumnCometLightsBothLedsOfAColumnAndSkipsLedsPastTheDevice) {
    const uint8_t levels[kPadColumns] = {255, 0, 0, 0, 0, 0, 128};
    for (const size_t count : {size_t{15}, size_t{13}}) {
        SCOPED_TRACE(count);
        std::vector<LightEntry> lights(count);
        uint32_t colour = 0;
        RenderPadComet(Light(false, true), PadCometGroups::Columns, levels, colour, lights);
        const uint8_t top = BrightnessLevel(4);
        EXPECT_EQ(lights[1], (LightEntry{200, 100, 50, static_cast<uint8_t>(top * 255 / 256)}));
        EXPECT_EQ(lights[7].brightness, top * 128 / 256);
        EXPECT_EQ(lights[8].brightness, top * 128 / 256);
        EXPECT_EQ(lights[2].brightness, 0);
        EXPECT_EQ(lights[0], LightEntry{}) << "LED 0 belongs to no column";
        if (count == 15) {
            EXPECT_EQ(lights[14].brightness, top * 255 / 256);
        }
    }
}

TEST(PadEffects, CometKeepsColoursWhileTheEnteringSlotIsLit) {
    std::vector<LightEntry> lights(15, LightEntry{1, 2, 3, 0});
    std::vector<uint8_t> levels(15, 0);
    uint32_t colour = 0;
    // Entering slot dark: each LED takes the next wheel colour, 12 apart.
    RenderPadComet(Light(true, true), PadCometGroups::Leds, levels, colour, lights);
    const Rgb& second = kColourWheel[(1 + 24) % kWheelSize];
    EXPECT_EQ(lights[1].red, second[0]);
    EXPECT_EQ(lights[1].green, second[1]);
    // Lit (slot 0 with the direction set): every LED keeps its own colour.
    const std::vector<LightEntry> before = lights;
    levels[0] = 255;
    RenderPadComet(Light(true, true), PadCometGroups::Leds, levels, colour, lights);
    for (size_t i = 0; i < lights.size(); ++i) {
        EXPECT_EQ(lights[i].red, before[i].red) << i;
        EXPECT_EQ(lights[i].blue, before[i].blue) << i;
    }
    // Without the direction the last slot is the entering one; slot 0 lit alone freezes nothing.
    RenderPadComet(Light(true, false), PadCometGroups::Leds, levels, colour, lights);
    const bool kept = lights[5].red == before[5].red && lights[5].green == before[5].green &&
                      lights[5].blue == before[5].blue;
    EXPECT_FALSE(kept);
}

#include "devices/mouse/mouse_effects.h"

#include <gtest/gtest.h>

#include <set>

#include "config/light_tables.h"
#include "tests/devices/test_lights.h"

namespace {
LightEntry Wheel(uint32_t at, uint8_t level) {
    return At(kColourWheel[at], level);
}
}  // namespace

TEST(MouseEffects, SevenColumnsCoverEveryLedOnce) {
    std::multiset<int> leds;
    for (int c = 0; c < kMouseColumns; ++c) {
        for (int led : MouseColumnLeds(c)) {
            leds.insert(led);
        }
    }
    EXPECT_EQ(leds.size(), 15u);
    EXPECT_EQ(std::set<int>(leds.begin(), leds.end()).size(), 15u);
    EXPECT_TRUE(MouseColumnLeds(7).empty());
    EXPECT_TRUE(MouseColumnLeds(-1).empty());
    EXPECT_EQ(std::vector<int>(MouseColumnLeds(6).begin(), MouseColumnLeds(6).end()), (std::vector<int>{6, 14, 7}));
}

TEST(MouseEffects, WaveStepsThroughTheColumns) {
    MouseEffectState state;
    std::vector<LightEntry> lights(15);
    RenderMouseWave(Light(1, 1), state, lights);  // position 1: column c at 2 + 7c
    EXPECT_EQ(lights[0], Wheel(2, 255));
    EXPECT_EQ(lights[13], Wheel(2, 255));
    EXPECT_EQ(lights[7], Wheel(44, 255));
    RenderMouseWave(Light(1, 0), state, lights);  // back to 0
    EXPECT_EQ(lights[1], Wheel(8, 255));
    state.wave = 300;  // stale, and past the 96 positions of the single-colour wave
    RenderMouseWave(Light(0, 1), state, lights);
    EXPECT_EQ(state.wave, 0u);
    EXPECT_EQ(lights[12], (LightEntry{10, 20, 30, static_cast<uint8_t>(255 * kWaveCurve[8] / 256)}));
}

TEST(MouseEffects, ReactiveRisesThenFalls) {
    MouseEffectState state;
    std::vector<LightEntry> lights(15);
    const LightInfoRecord light = Light(1, 0);
    RenderMouseReactive(light, state, true, 192 + 5, lights);
    EXPECT_EQ(lights[14], Wheel(5, 254));  // level 255 × 255 / 256
    const uint8_t expected[] = {255, 240, 225};  // at the top it turns, then drops by 15
    for (uint8_t level : expected) {
        RenderMouseReactive(light, state, false, 0, lights);
        EXPECT_EQ(lights[3].brightness, 255 * level / 256);
    }
    for (int i = 0; i < 20; ++i) {
        RenderMouseReactive(light, state, false, 0, lights);
    }
    EXPECT_EQ(lights[0].brightness, 0);
    EXPECT_EQ(state.leds[0].state, MouseEffectState::Reaction::Idle);
}

TEST(MouseEffects, CometColumnsKeepTheirColourWhileTheEnteringColumnIsLit) {
    MouseEffectState state;
    std::vector<LightEntry> lights(15, LightEntry{1, 2, 3, 0});
    const uint8_t lit[kMouseColumns] = {255, 0, 0, 0, 0, 0, 128};
    RenderMouseComet(Light(1, 1), lit, state, lights);  // entering column 0 is lit
    EXPECT_EQ(lights[6], (LightEntry{1, 2, 3, 127}));
    EXPECT_EQ(lights[0], (LightEntry{1, 2, 3, 254}));
    const uint8_t entering6Dark[kMouseColumns] = {255, 0, 0, 0, 0, 0, 0};
    RenderMouseComet(Light(1, 0), entering6Dark, state, lights);
    EXPECT_NE(lights[0], (LightEntry{1, 2, 3, 254}));  // new wheel colours
    RenderMouseComet(Light(0, 0), entering6Dark, state, lights);
    EXPECT_EQ(lights[13], (LightEntry{10, 20, 30, 254}));
    EXPECT_EQ(lights[14].brightness, 0);
}

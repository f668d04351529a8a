#include "devices/keyboard/keyboard_audio.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/devices/keyboard_test_lights.h"

namespace {

const LightEntry kBar{200, 0, 0, 254};
const LightEntry kBackground{0, 0, 50, 255};

// Red bars on a dim blue background in a sound display pattern.
void UseDisplay(KeyboardEffectState& state, uint8_t pattern) {
    state.audio.display.audioMode = pattern;
    state.audio.display.foreRed = 200;
    state.audio.display.backBlue = 50;
}

// Spectrum values first to first + count - 1 set to value.
struct Values {
    int first;
    int count;
    uint32_t value;
};

}  // namespace

TEST(KeyboardAudioPatterns, BarsFollowTheSpectrum) {
    struct Case {
        const char* what;
        uint8_t pattern;
        std::vector<Values> values;
        std::set<int> lit;
        std::set<int> dark;
    };
    const Case cases[] = {
        {"rings silent", 3, {{0, 25, 0}}, {}, {51, 30, 41, 0, 16}},
        {"rings loud", 3, {{0, 25, 2000}}, {51, 30, 1, 0, 41}, {16, 120}},  // 16 and 120 are in no ring
        {"rings half", 3, {{0, 25, 1000}}, {51, 1}, {0, 41}},               // a = 10: rings 0-9
        {"rings far too loud", 3, {{0, 25, 0xFFFFFFFF}}, {51, 41}, {16}},
        // Row 2: columns 8 to 0 from value 4, columns 9 to 22 from value 5; 2000 lights 8 of 9 and 12 of 14.
        {"split rows", 1, {{4, 2, 2000}}, {49, 42, 50, 60}, {121, 61, 16, 28, 71}},
        {"split rows loud", 1, {{4, 2, 4000}}, {121, 49, 50, 16}, {28}},
        {"split rows silent", 1, {{0, 25, 0}}, {}, {121, 49, 50, 16}},
        // Row 5 shows (value 0 + value 1) / 3 over columns 0-20: 2000 lights columns 0-17.
        {"row bars", 5, {{0, 2, 3000}}, {124, 114}, {115, 117, 131, 123}},
        {"row bars loud", 5, {{0, 25, 0xFFFFFFFF}}, {124, 116, 104, 15, 0}, {117, 131, 16, 41}},
        // Row 0 from the right: values 17-23 summed to 6006, a third past 2000 lights columns 22-3;
        // row 1 from the left: values 12-16, 6000 / 3 lights columns 0-19.
        {"edge rows", 6, {{17, 7, 858}, {12, 5, 1200}}, {15, 1, 120, 38}, {0, 39, 40, 41, 121}},
        {"edge rows silent", 6, {{0, 25, 0}}, {}, {0, 15, 120, 41, 124}},
    };
    for (const Case& c : cases) {
        KeyboardEffectState state;
        UseDisplay(state, c.pattern);
        for (const Values& v : c.values) {
            std::fill_n(state.audio.spectrum.begin() + v.first, v.count, v.value);
        }
        std::vector<LightEntry> lights = KeyboardLights();
        ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights)) << c.what;
        for (int key : c.lit) {
            EXPECT_EQ(lights[key], kBar) << c.what << ", key " << key;
        }
        for (int key : c.dark) {
            EXPECT_EQ(lights[key], kBackground) << c.what << ", key " << key;
        }
        EXPECT_EQ(lights[140], kUntouched) << c.what;  // off the grid
        EXPECT_EQ(state.audio.spectrum, (std::array<uint32_t, kSpectrumValues>{})) << c.what;
    }
}

TEST(KeyboardAudioPatterns, EveryPatternDecaysToTheBackgroundWithoutInput) {
    for (uint8_t pattern : {0, 1, 2, 3, 4, 5, 6}) {
        KeyboardEffectState state;
        UseDisplay(state, pattern);
        StartRipple(state, 51);
        state.audio.spectrum.fill(4000);
        std::vector<LightEntry> lights = KeyboardLights();
        ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
        ASSERT_NE(lights[51], kBackground) << "pattern " << int(pattern);
        for (int i = 0; i < 80; ++i) {
            ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
        }
        for (const auto& row : kKeyboardGrid) {
            for (uint8_t key : row) {
                if (key != kNoKey) {
                    EXPECT_EQ(lights[key], kBackground) << "pattern " << int(pattern) << ", key " << int(key);
                }
            }
        }
    }
}

TEST(KeyboardAudioPatterns, RingColoursMoveOnWithTheLoudness) {
    KeyboardEffectState state;
    UseDisplay(state, 3);
    state.audio.display.sevenColor = 1;
    state.audio.spectrum.fill(1000);  // a = 10
    std::vector<LightEntry> lights = KeyboardLights();
    ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    EXPECT_EQ(lights[51], At(kColourWheel[10], 254));         // ring 0 at P = 10
    EXPECT_EQ(lights[1], At(kColourWheel[10 + 9 * 9], 254));  // ring 9
    state.audio.spectrum.fill(1000);
    ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    EXPECT_EQ(lights[51], At(kColourWheel[20], 254));
}

TEST(KeyboardAudioPatterns, FiringBarsLightOnlyOnceTheirBottomKeyHasFaded) {
    for (uint8_t pattern : {0, 4}) {
        KeyboardEffectState state;
        UseDisplay(state, pattern);
        std::vector<LightEntry> lights = KeyboardLights();
        int fired = 0;
        for (int frame = 0; frame < 120; ++frame) {
            const bool bottomFaded = state.level[106] < 10;  // row 5 of column 2
            state.audio.spectrum[2] = 2000;                  // rows 1-5 at every frame
            ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
            const bool lit = state.level[22] == 255;  // row 1 of column 2
            EXPECT_EQ(lit, pattern == 0 || bottomFaded) << "pattern " << int(pattern) << ", frame " << frame;
            fired += lit ? 1 : 0;
        }
        if (pattern == 4) {
            EXPECT_GE(fired, 2);
            EXPECT_LE(fired, 6);
        }
    }
}

TEST(KeyboardAudioPatterns, FiredBarsDrainFromTheTopBelowLevel5) {
    KeyboardEffectState state;
    UseDisplay(state, 4);
    state.audio.spectrum[2] = 2000;
    std::vector<LightEntry> lights = KeyboardLights();
    ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    // Key 22 fades at once (the key above it is dark); key 43 only once 22 is below 5, not below 10.
    const std::vector<std::pair<int, int>> levels = {{210, 255}, {165, 255}, {120, 255}, {75, 255}, {40, 255},
                                                     {5, 255},   {4, 210},   {3, 165},   {2, 120}};
    for (size_t i = 0; i < levels.size(); ++i) {
        ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
        EXPECT_EQ(state.level[22], levels[i].first) << "step " << i;
        EXPECT_EQ(state.level[43], levels[i].second) << "step " << i;
    }
}

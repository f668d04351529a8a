#include "devices/keyboard/keyboard_scripts.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/devices/keyboard_test_lights.h"

namespace {

const Rgb kFixed{10, 20, 30};

std::set<int> KeysAt(const KeyboardEffectState& state, uint8_t level) {
    std::set<int> keys;
    for (int k = 0; k < kKeyboardLights; ++k) {
        if (state.level[k] == level) {
            keys.insert(k);
        }
    }
    return keys;
}

// Steps a scripted mode until its stage changes; the number of steps taken, at most limit.
int StepsUntilStageChanges(const LightInfoRecord& light, KeyboardEffectState& state,
                           std::vector<LightEntry>& lights, int limit = 5000) {
    const uint8_t stage = state.script.stage;
    int steps = 0;
    while (state.script.stage == stage && steps < limit) {
        EXPECT_TRUE(StepKeyboardMode(light, state, lights));
        ++steps;
    }
    return steps;
}

}  // namespace

TEST(KeyboardShow, PathCoversTheGridRowByRow) {
    EXPECT_EQ(std::set<int>(kShowPath.begin(), kShowPath.end()).size(), 132u);
    EXPECT_EQ(kShowPath.front(), 0);  // row 0 from the left, past its two empty cells
    EXPECT_EQ(kShowPath[16], 15);
    EXPECT_EQ(kShowPath[17], 41);      // row 1 from the right
    EXPECT_EQ(kShowPath[40], 121);     // row 2 again from the left
    EXPECT_EQ(kShowPath.back(), 124);  // row 5 ends at the left
}

TEST(KeyboardShow, FirstStepsRunALightAlongThePathInTheFixedColour) {
    struct Case {
        int steps;
        std::vector<std::pair<int, LightEntry>> probes;
    };
    const Case cases[] = {
        {1, {{0, At(kFixed, 254)}, {1, At(kFixed, 0)}, {140, At(kFixed, 0)}}},  // off the grid: dark
        {2, {{0, At(kFixed, 255 * 215 / 256)}, {1, At(kFixed, 254)}}},          // the runner leaves a tail
        // The runner reached the path's end: the last 22 keys (row 5 but its last key) stay lit and the
        // runner starts again.
        {133, {{0, At(kFixed, 254)}, {124, At(kFixed, 254)}, {117, At(kFixed, 254)}, {131, At(kFixed, 0)}}},
    };
    for (const Case& c : cases) {
        KeyboardEffectState state;
        std::vector<LightEntry> lights = KeyboardLights();
        for (int i = 0; i < c.steps; ++i) {
            ASSERT_TRUE(StepKeyboardMode(Mode(13, 1), state, lights));  // multi-colour is not used
        }
        for (const auto& [key, entry] : c.probes) {
            EXPECT_EQ(lights[key], entry) << c.steps << " steps, key " << key;
        }
    }
}

TEST(KeyboardShow, RunsItsStagesInOrderAndStartsAgain) {
    KeyboardEffectState state;
    std::vector<LightEntry> lights = KeyboardLights();
    const LightInfoRecord light = Mode(13, 0);
    const std::set<int> path(kShowPath.begin(), kShowPath.end());
    // Six runs over the shrinking free part: 132 + 110 + 88 + 66 + 44 + 22 steps, the whole path lit.
    EXPECT_EQ(StepsUntilStageChanges(light, state, lights), 462);
    EXPECT_EQ(KeysAt(state, 255), path);
    EXPECT_EQ(StepsUntilStageChanges(light, state, lights), 132);  // emptied key by key
    EXPECT_TRUE(KeysAt(state, 255).empty());
    ASSERT_TRUE(StepKeyboardMode(light, state, lights));  // the outermost ring first
    EXPECT_EQ(KeysAt(state, 255), (std::set<int>{41, 118, 119}));
    EXPECT_EQ(StepsUntilStageChanges(light, state, lights), 11);
    EXPECT_EQ(KeysAt(state, 255), (std::set<int>{51}));
    StepsUntilStageChanges(light, state, lights);  // waits for key 51 to fade
    EXPECT_EQ(state.level[51], 0);
    EXPECT_EQ(StepsUntilStageChanges(light, state, lights), 3 * 128);  // three pulses
    EXPECT_EQ(StepsUntilStageChanges(light, state, lights), 20 * 8);   // ten blinks
    EXPECT_EQ(StepsUntilStageChanges(light, state, lights), 21);       // the ripple
    EXPECT_EQ(state.script.stage, 0);
    EXPECT_EQ(state.script.count, 0u);
    EXPECT_EQ(state.planes, (std::array<RipplePlane, 4>{}));
}

TEST(KeyboardShow, InnerRingsBlinkByInvertingTheirLevel) {
    KeyboardEffectState state;
    std::vector<LightEntry> lights = KeyboardLights();
    const LightInfoRecord light = Mode(13, 0);
    while (state.script.stage != 5) {
        ASSERT_TRUE(StepKeyboardMode(light, state, lights));
    }
    const uint8_t pulsed = state.script.inner;  // where the last pulse ended
    std::vector<int> levels;
    for (int i = 0; i < 4 * 8; ++i) {
        ASSERT_TRUE(StepKeyboardMode(light, state, lights));
        levels.push_back(state.level[51]);
        EXPECT_EQ(state.level[30], state.level[51]);  // the first ring goes with the centre
    }
    for (int i = 0; i < 4 * 8; ++i) {
        EXPECT_EQ(levels[i], (i / 8) % 2 == 0 ? 255 - pulsed : pulsed) << "step " << i;
    }
}

TEST(KeyboardIntro, SweepsColumnsThenPairsThenARipple) {
    struct Case {
        int steps;
        std::set<int> lit;  // keys at level 255
    };
    const Case cases[] = {
        {1, {21, 42, 63, 84, 105}},      // column 1; its row-0 cell has no key
        {2, {0, 22, 43, 64, 102, 106}},  // column 2, all six rows
        {20, {39, 60, 77, 98, 104}},     // column 20, the last of the sweep
        {21, {44, 65}},                  // rows 2 and 3 of column 3
        {36, {58, 17}},                  // column 18, the end of the pair path
        {37, {57, 83}},                  // and back
        {51, {44, 65}},                  // the 31st pair step is back at column 3
        {52, {52}},                      // the ripple starts at key 52
        {53, {31, 51, 53, 73}},
    };
    for (const Case& c : cases) {
        KeyboardEffectState state;
        std::vector<LightEntry> lights = KeyboardLights();
        for (int i = 0; i < c.steps; ++i) {
            ASSERT_TRUE(StepKeyboardMode(Mode(43, 0), state, lights));
        }
        EXPECT_EQ(KeysAt(state, 255), c.lit) << c.steps << " steps";
        for (int key : c.lit) {
            EXPECT_EQ(lights[key], At(kFixed, 254)) << c.steps << " steps, key " << key;
        }
    }
}

TEST(KeyboardIntro, RippleRunsUntilKey125HasLitAndFadedThenStartsAgain) {
    KeyboardEffectState state;
    std::vector<LightEntry> lights = KeyboardLights();
    const LightInfoRecord light = Mode(43, 1);
    for (int i = 0; i < 51; ++i) {
        ASSERT_TRUE(StepKeyboardMode(light, state, lights));
    }
    ASSERT_EQ(state.script.stage, 2);
    bool lit = false;
    int steps = 0;
    while (state.script.stage == 2 && steps < 1000) {
        ASSERT_TRUE(StepKeyboardMode(light, state, lights));
        lit = lit || state.level[125] == 255;
        ++steps;
    }
    EXPECT_TRUE(lit);
    EXPECT_LT(steps, 100);
    EXPECT_EQ(state.level[125], 0);
    ASSERT_TRUE(StepKeyboardMode(light, state, lights));  // the sweep again, colour phase 0
    EXPECT_EQ(lights[21], At(kColourWheel[0], 254));
    ASSERT_TRUE(StepKeyboardMode(light, state, lights));
    EXPECT_EQ(lights[22], At(kColourWheel[9], 254));
}

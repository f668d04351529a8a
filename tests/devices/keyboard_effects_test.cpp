#include "devices/keyboard/keyboard_effects.h"
#include "devices/keyboard/keyboard_audio.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <vector>

#include "tests/devices/keyboard_test_lights.h"

namespace {

// The keys whose level a ripple mark set to 255.
std::set<int> MarkedKeys(const KeyboardEffectState& state) {
    std::set<int> keys;
    for (int k = 0; k < kKeyboardLights; ++k) {
        if (state.level[k] == 255) {
            keys.insert(k);
        }
    }
    return keys;
}

// Lights after a number of steps of a mode from a fresh state.
struct Probe {
    int key;
    LightEntry entry;
};
struct StepCase {
    LightInfoRecord light;
    int steps;
    std::vector<Probe> probes;
};

void CheckSteps(std::span<const StepCase> cases) {
    for (const StepCase& c : cases) {
        KeyboardEffectState state;
        std::vector<LightEntry> lights = KeyboardLights();
        for (int i = 0; i < c.steps; ++i) {
            ASSERT_TRUE(StepKeyboardMode(c.light, state, lights));
        }
        for (const Probe& p : c.probes) {
            EXPECT_EQ(lights[p.key], p.entry) << "mode " << int(c.light.mode) << " key " << p.key;
        }
    }
}

}  // namespace

TEST(KeyboardGrid, HoldsKeys0To131OnceAndSixEmptyCells) {
    std::multiset<int> keys;
    int empty = 0;
    for (const auto& row : kKeyboardGrid) {
        for (uint8_t key : row) {
            key == kNoKey ? ++empty : (keys.insert(key), 0);
        }
    }
    EXPECT_EQ(empty, 6);
    ASSERT_EQ(keys.size(), 132u);
    for (int k = 0; k < 132; ++k) {
        EXPECT_EQ(keys.count(k), 1u) << "key " << k;
    }
}

TEST(KeyboardFade, EachRuleFromFullLevel) {
    struct Case {
        KeyFade rule;
        std::vector<int> levels;  // after each step from 255
    };
    const Case cases[] = {
        {KeyFade::Key, {215, 175, 135, 95, 65, 35, 20, 12, 11}},
        {KeyFade::Audio, {210, 165, 120, 75, 40, 5, 4, 3, 2, 1, 0, 0}},
        {KeyFade::General, {215, 175, 135, 95, 65, 35, 25, 17, 9, 8}},
    };
    for (const Case& c : cases) {
        uint8_t level = 255;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            level = FadeLevel(level, c.rule);
            EXPECT_EQ(level, c.levels[i]) << "rule " << int(c.rule) << " step " << i;
        }
    }
}

TEST(KeyboardRipples, SpreadToNeighboursAndAreCutAtTheGridEdges) {
    struct Case {
        int key;
        std::set<int> afterOneMove;
    };
    const Case cases[] = {
        {51, {30, 50, 52, 72}},  // middle: rows 1 and 3 of column 10, columns 9 and 11 of row 2
        {120, {21, 121}},        // first column: the cell above (row 0, column 0) holds no key
        {131, {117, 118}},       // last column, bottom row: the downward fronts leave the grid
        {2, {1, 3, 24}},         // top row: only the cell below and the row neighbours
        {169, {}},               // not on the grid: no ripple
    };
    for (const Case& c : cases) {
        KeyboardEffectState state;
        StartRipple(state, c.key);
        MoveRipples(state);
        MarkRipples(state, false);
        EXPECT_EQ(MarkedKeys(state), c.afterOneMove) << "ripple from key " << c.key;
    }
}

TEST(KeyboardRipples, BouncedRipplesComeBackAtTheFirstAndLastColumns) {
    struct Case {
        int key;
        bool bounce;
        std::set<int> afterOneMove;
    };
    const Case cases[] = {
        {120, false, {21, 121}},         {120, true, {21, 120, 121}},  {119, false, {16, 78, 118}},
        {119, true, {16, 78, 118, 119}}, {51, true, {30, 50, 52, 72}},  // away from the edges nothing bounces
    };
    for (const Case& c : cases) {
        KeyboardEffectState state;
        StartRipple(state, c.key);
        MoveRipples(state, c.bounce);
        MarkRipples(state, false);
        EXPECT_EQ(MarkedKeys(state), c.afterOneMove) << "ripple from key " << c.key << " bounce " << c.bounce;
    }
}

TEST(KeyboardRipples, FrontsThatLeftTheGridLightNothingLater) {
    KeyboardEffectState state;
    StartRipple(state, 131);
    for (int i = 0; i < 3; ++i) {
        MoveRipples(state);
    }
    MarkRipples(state, false);
    // The up-left front is a diagonal line from column 22 row 2 to column 19 row 5; the down-left front runs
    // along row 5 to column 19; the other fronts and everything below row 5 are gone.
    EXPECT_EQ(MarkedKeys(state), (std::set<int>{16, 78, 98, 116}));
}

TEST(KeyboardModes, WavesAndRampsOnTheGrid) {
    const Rgb fixed{10, 20, 30};
    const StepCase cases[] = {
        // Column wave, wheel: column c at wheel[(P + 1 + 7c) mod 192], P = 1 after the first step.
        {Mode(1, 1),
         1,
         {{120, At(kColourWheel[2], 255)},
          {0, At(kColourWheel[16], 255)},
          {131, At(kColourWheel[156], 255)},
          {140, kUntouched}}},
        {Mode(1, 1), 2, {{120, At(kColourWheel[3], 255)}}},
        // Fixed colour backwards: Q = 95, column 0 at curve96[0] = 22.
        {Mode(1, 0, 0), 1, {{120, At(fixed, 255 * 22 / 256)}, {132, kUntouched}}},
        // Row wave: row r at wheel[(P + 1 + 7r) mod 192].
        {Mode(41, 1), 1, {{15, At(kColourWheel[2], 255)}, {124, At(kColourWheel[37], 255)}}},
        // Column ramp: column 0 full, column 16 at 47, column 22 dark.
        {Mode(7, 0), 1, {{120, At(fixed, 254)}, {13, At(fixed, 46)}, {131, At(fixed, 0)}}},
        // Row ramp: row r at ramp19[(P + 1 + 4r) mod 24]; forwards P = 1, backwards P = 22.
        {Mode(19, 0), 1, {{0, At(fixed, 228)}, {124, At(fixed, 9)}}},
        {Mode(19, 0, 0), 1, {{0, At(fixed, 0)}, {120, At(fixed, 255 * 216 / 256)}}},
    };
    CheckSteps(cases);
}

TEST(KeyboardModes, WholeKeyboardColours) {
    struct Case {
        uint8_t mode;
        uint8_t zzcc;
        LightEntry every;
    };
    const Case cases[] = {
        {45, 2, At(kColourWheel[70], 255)},
        {45, 0, At(kColourWheel[174], 255)},
        {45, 9, At(kColourWheel[174], 255)},  // an unknown choice takes the first colour
        {42, 0, At(kColourWheel[1], 255)},    // every key's phase moves from 0 to 1
    };
    for (const Case& c : cases) {
        KeyboardEffectState state;
        std::vector<LightEntry> lights = KeyboardLights();
        LightInfoRecord light = Mode(c.mode, 0);
        light.zzccLedMode = c.zzcc;
        ASSERT_TRUE(StepKeyboardMode(light, state, lights));
        for (int k = 0; k < kKeyboardLights; ++k) {
            EXPECT_EQ(lights[k], c.every) << "mode " << int(c.mode) << " key " << k;
        }
    }
}

TEST(KeyboardModes, CustomModeKeepsColoursAtTheBrightness) {
    KeyboardEffectState state;
    std::vector<LightEntry> lights = KeyboardLights();
    lights[7] = {200, 100, 50, 9};
    ASSERT_TRUE(StepKeyboardMode(Mode(21, 0), state, lights));
    EXPECT_EQ(lights[7], (LightEntry{200, 100, 50, 255}));
    EXPECT_EQ(lights[169], (LightEntry{1, 2, 3, 255}));
}

TEST(KeyboardModes, ShortLightListsAndUnsteppedModes) {
    KeyboardEffectState state;
    std::vector<LightEntry> few(10, kUntouched);
    for (uint8_t mode : {0, 1, 2, 3, 4, 7, 8, 9, 13, 14, 15, 17, 18, 19, 20, 21, 22, 24, 29, 30, 41, 42, 43, 44, 45}) {
        EXPECT_TRUE(StepKeyboardMode(Mode(mode, 1), state, few)) << "mode " << int(mode);
    }
    // The shared effects and the user effects are rendered elsewhere.
    for (uint8_t mode : {5, 6, 23, 26, 27, 28, 40, 46, 255}) {
        std::vector<LightEntry> lights = KeyboardLights();
        EXPECT_FALSE(StepKeyboardMode(Mode(mode, 0), state, lights)) << "mode " << int(mode);
        EXPECT_EQ(lights[0], kUntouched) << "mode " << int(mode);
    }
}

TEST(KeyboardTables, CurvesAndSnakeOrder) {
    const auto& pulse = PulseCurve();
    EXPECT_EQ(pulse[0], 0);
    EXPECT_EQ(pulse[24], 255);
    EXPECT_EQ(pulse[25], 248);  // the wave curve's falling half follows the rise
    EXPECT_EQ(pulse[71], 22);
    EXPECT_EQ(pulse[72], 20);
    EXPECT_EQ(pulse[87], 1);
    EXPECT_EQ(pulse[88], 0);
    EXPECT_EQ(pulse[191], 0);
    const auto& hump = HumpCurve();
    EXPECT_EQ(hump[0], 8);
    EXPECT_EQ(hump[8], 22);
    EXPECT_EQ(hump[55], 255);
    EXPECT_EQ(hump[56], 255);
    EXPECT_EQ(hump[103], 22);
    EXPECT_EQ(hump[111], 8);
    EXPECT_EQ(std::set<uint8_t>(kSnakeOrder.begin(), kSnakeOrder.end()).size(), kSnakeOrder.size());
    EXPECT_EQ(kSnakeOrder.front(), 15);
    EXPECT_EQ(kSnakeOrder.back(), 77);
}

TEST(KeyboardModes, PulseSnakeAndPerKeyModesFirstSteps) {
    const Rgb fixed{10, 20, 30};
    const StepCase cases[] = {
        // Column pulse wave: wheel[(P + 22c) mod 192], or PulseCurve[(Q + 25c) mod 96].
        {Mode(2, 1), 1, {{120, At(kColourWheel[1], 255)}, {0, At(kColourWheel[45], 255)}}},
        {Mode(2, 0), 1, {{120, At(fixed, 3)}, {23, At(fixed, 255 * 12 / 256)}}},
        // Snake wave: entry n of the order at wheel[(P + 5n) mod 192]; keys off the order untouched.
        {Mode(4, 1), 1, {{15, At(kColourWheel[1], 255)}, {77, At(kColourWheel[147], 255)}, {16, kUntouched}}},
        // Per-key pulse: every key of the order at PulseCurve[2] (by 2) or PulseCurve[1] (by 1).
        {Mode(15, 0), 1, {{15, At(fixed, 7)}, {77, At(fixed, 7)}, {120, kUntouched}}},
        {Mode(20, 0), 1, {{15, At(fixed, 3)}}},
        {Mode(15, 0), 96, {{15, At(fixed, 0)}}},  // the pulse wrapped back to its dark start
        // Hump: HumpCurve[1] = 9, faded once to 8; the fixed colour even with multi-colour chosen.
        {Mode(18, 1), 1, {{15, At(fixed, 7)}, {120, kUntouched}}},
    };
    CheckSteps(cases);
}

TEST(KeyboardModes, RingsPulseFromTheMiddle) {
    struct Case {
        uint8_t direction;
        uint32_t q;  // Q after the first step
    };
    const Rgb ring{0, 180, 255};
    for (const Case& c : {Case{1, 2}, Case{0, 95}}) {
        KeyboardEffectState state;
        std::vector<LightEntry> lights = KeyboardLights();
        ASSERT_TRUE(StepKeyboardMode(Mode(3, 0, c.direction), state, lights));
        EXPECT_EQ(lights[51], At(ring, 255 * kWaveCurve[c.q] / 256));
        EXPECT_EQ(lights[41], At(ring, 255 * kWaveCurve[(c.q + 11 * 11) % 96] / 256));  // outermost ring
        EXPECT_EQ(state.level[51], lights[51].brightness);
        EXPECT_EQ(lights[16], kUntouched);  // in no ring
    }
}

TEST(KeyboardModes, PressedKeysGlowAndReleasedKeysDim) {
    KeyboardEffectState state;
    std::vector<LightEntry> lights = KeyboardLights();
    MarkKey(state, 7, true);
    MarkKey(state, 170, true);  // outside the keys: ignored
    MarkKey(state, -1, true);
    const LightInfoRecord light = Mode(8, 0);
    for (int i = 0; i < 18; ++i) {
        ASSERT_TRUE(StepKeyboardMode(light, state, lights));
    }
    EXPECT_EQ(state.level[7], 255);  // 17 steps of 15 reach 255 and it stays there
    EXPECT_EQ(lights[7], At({10, 20, 30}, 254));
    EXPECT_EQ(lights[8], At({10, 20, 30}, 0));
    MarkKey(state, 7, false);
    ASSERT_TRUE(StepKeyboardMode(light, state, lights));
    EXPECT_EQ(state.level[7], 250);
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(StepKeyboardMode(light, state, lights));
    }
    EXPECT_EQ(state.level[7], 0);  // falls to 0, never wraps
}

TEST(KeyboardModes, RippleModesMarkMoveAndFade) {
    struct Case {
        uint8_t mode;
        uint8_t first;       // key 51 after the first step
        uint8_t second;      // key 51 after the second step
        uint8_t neighbours;  // its four grid neighbours after the second step
    };
    const Case cases[] = {
        {9, 215, 175, 215},  // marked at 255, faded once per step
        {16, 215, 175, 215},
        {22, 215, 175, 215},  // away from the edges nothing bounces
        {44, 255, 0, 255},    // only the front is lit, unfaded
    };
    for (const Case& c : cases) {
        KeyboardEffectState state;
        std::vector<LightEntry> lights = KeyboardLights();
        StartRipple(state, 51);
        ASSERT_TRUE(StepKeyboardMode(Mode(c.mode, 0), state, lights));
        EXPECT_EQ(lights[51], At({10, 20, 30}, 255 * c.first / 256)) << int(c.mode);
        EXPECT_EQ(lights[30], At({10, 20, 30}, 0)) << int(c.mode);
        ASSERT_TRUE(StepKeyboardMode(Mode(c.mode, 0), state, lights));
        EXPECT_EQ(lights[51], At({10, 20, 30}, 255 * c.second / 256)) << int(c.mode);
        for (int key : {30, 50, 52, 72}) {
            EXPECT_EQ(lights[key], At({10, 20, 30}, 255 * c.neighbours / 256))
                << int(c.mode) << " key " << key;
        }
        EXPECT_EQ(lights[169], At({10, 20, 30}, 0));  // off the grid: drawn dark, not left stale
    }
}

TEST(KeyboardModes, TrailWalksTheSnakeOrderBothWays) {
    const Rgb fixed{10, 20, 30};
    const StepCase cases[] = {
        // The cursor's key is set to 254 and fades at once to 214; the key behind it fades further.
        {Mode(24, 0), 1, {{15, At(fixed, 255 * 214 / 256)}, {14, At(fixed, 0)}}},
        {Mode(24, 0), 2, {{15, At(fixed, 255 * 174 / 256)}, {14, At(fixed, 255 * 214 / 256)}}},
        {Mode(24, 0, 0), 2, {{15, At(fixed, 255 * 174 / 256)}, {77, At(fixed, 255 * 214 / 256)}}},  // wraps
        {Mode(24, 0), 1, {{16, kUntouched}}},
    };
    CheckSteps(cases);
}

TEST(KeyboardModes, SlowRipplesMoveEverySecondStep) {
    KeyboardEffectState state;
    std::vector<LightEntry> lights = KeyboardLights();
    StartRipple(state, 51);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(StepKeyboardMode(Mode(14, 0), state, lights));
    }
    // Moved at step 2 only: key 51 was marked at steps 1 and 2, its neighbours at step 3 (each mode-9 step
    // moves, which would leave 51 at 135 and the neighbours at 175).
    EXPECT_EQ(state.level[30], 215);
    EXPECT_EQ(state.level[51], 175);
    EXPECT_EQ(state.level[29], 0);
}

TEST(KeyboardModes, RainLightsAtMostSixSnakeKeysPerStep) {
    KeyboardEffectState state;
    std::vector<LightEntry> lights = KeyboardLights();
    const std::set<int> snake(kSnakeOrder.begin(), kSnakeOrder.end());
    for (int step = 0; step < 20; ++step) {
        ASSERT_TRUE(StepKeyboardMode(Mode(17, 1), state, lights));
        int fresh = 0;
        for (int k = 0; k < kKeyboardLights; ++k) {
            if (state.level[k] == 215) {  // lit at this step and faded once
                ++fresh;
                EXPECT_EQ(snake.count(k), 1u) << "key " << k;
            }
        }
        EXPECT_LE(fresh, 6);
    }
    EXPECT_EQ(lights[16], kUntouched);
}

TEST(KeyboardModes, ANewModeStartsFromAClearState) {
    KeyboardEffectState state;
    std::vector<LightEntry> lights = KeyboardLights();
    StartRipple(state, 51);
    MarkKey(state, 7, true);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(StepKeyboardMode(Mode(9, 0), state, lights));
    }
    ASSERT_NE(state.level[30], 0);
    // The glow mode starts from dark keys: only the held key rises, no ripple is left over.
    ASSERT_TRUE(StepKeyboardMode(Mode(8, 0), state, lights));
    EXPECT_EQ(state.level[7], 15);
    EXPECT_EQ(state.level[30], 0);
    EXPECT_EQ(state.level[51], 0);
    EXPECT_EQ(state.planes, (std::array<RipplePlane, 4>{}));
}

namespace {
// A sound display in red bars on a dim blue background.
void UseRedOnBlue(KeyboardEffectState& state, uint8_t audioMode = 0) {
    state.audio.display.audioMode = audioMode;
    state.audio.display.foreRed = 200;
    state.audio.display.backBlue = 50;
}
const LightEntry kBar{200, 0, 0, 254};
const LightEntry kBackground{0, 0, 50, 255};
}  // namespace

TEST(KeyboardAudioDisplay, BarHeightsFollowTheSpectrum) {
    KeyboardEffectState state;
    UseRedOnBlue(state);
    state.audio.spectrum[1] = 0;           // column 1: nothing
    state.audio.spectrum[2] = 2000;        // column 2: rows 1-5
    state.audio.spectrum[3] = 4000;        // column 3: all six rows
    state.audio.spectrum[4] = 0xFFFFFFFF;  // far too loud: all six rows, no overflow
    std::vector<LightEntry> lights = KeyboardLights();
    ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    for (int key : {21, 42, 63, 84, 105, 0}) {
        EXPECT_EQ(lights[key], kBackground) << "key " << key;
    }
    for (int key : {22, 43, 64, 102, 106, 1, 23, 44, 65, 85, 20, 2, 24}) {
        EXPECT_EQ(lights[key], kBar) << "key " << key;
    }
    EXPECT_EQ(lights[140], kUntouched);                                          // off the grid
    EXPECT_EQ(state.audio.spectrum, (std::array<uint32_t, kSpectrumValues>{}));  // consumed
}

TEST(KeyboardAudioDisplay, ABarDrainsFromItsTopToTheBackground) {
    KeyboardEffectState state;
    UseRedOnBlue(state);
    state.audio.spectrum[2] = 2000;
    std::vector<LightEntry> lights = KeyboardLights();
    ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    // The top key (22) and the key below it (43), which starts fading only once the top is below 10.
    const std::vector<std::pair<int, int>> levels = {{210, 255}, {165, 255}, {120, 255}, {75, 255},
                                                     {40, 255},  {5, 210},   {4, 165},   {3, 120},
                                                     {2, 75},    {1, 40},    {0, 5}};
    for (size_t i = 0; i < levels.size(); ++i) {
        ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
        EXPECT_EQ(state.level[22], levels[i].first) << "step " << i;
        EXPECT_EQ(state.level[43], levels[i].second) << "step " << i;
    }
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    }
    for (int key : {0, 22, 43, 64, 102, 106, 131}) {
        EXPECT_EQ(lights[key], kBackground) << "key " << key;
    }
}

TEST(KeyboardAudioDisplay, WheelColoursAndOtherPatterns) {
    KeyboardEffectState state;
    UseRedOnBlue(state);
    state.audio.display.sevenColor = 1;
    state.audio.spectrum[0] = 4000;
    std::vector<LightEntry> lights = KeyboardLights();
    ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    EXPECT_EQ(lights[120], At(kColourWheel[11], 254));  // P = 1, column 0: (P + 10) mod 192
    state.audio.display.audioMode = 7;  // no such pattern
    lights = KeyboardLights();
    EXPECT_FALSE(StepKeyboardMode(Mode(29, 0), state, lights));
    EXPECT_EQ(lights[120], kUntouched);
}

TEST(KeyboardAudioDisplay, ColourFillTakesTheLowBytesAndSurvivesAModeChange) {
    KeyboardEffectState state;
    state.audio.colours = {0xFFFF10, 0x120, 0xAB30, 0x99, 0x99, 0x99};
    std::vector<LightEntry> lights = KeyboardLights();
    ASSERT_TRUE(StepKeyboardMode(Mode(1, 1), state, lights));
    ASSERT_TRUE(StepKeyboardMode(Mode(30, 0), state, lights));
    for (int k = 0; k < kKeyboardLights; ++k) {
        EXPECT_EQ(lights[k], (LightEntry{0x10, 0x20, 0x30, 255})) << "key " << k;
    }
}

TEST(KeyboardAudioDisplay, LoudnessStartsRipplesOnlyInTheRippleDisplay) {
    struct Case {
        uint8_t mode;
        uint8_t audioMode;
        uint32_t value;  // every spectrum value
        int feeds;
        uint32_t loudness;  // the running total after the feeds
        bool ripple;
    };
    const Case cases[] = {
        {29, 2, 2000, 2, 50, false},  // full loudness adds 25 per frame
        {29, 2, 2000, 3, 0, true},    // 75 reaches 71: a ripple at key 51, the total restarts
        {29, 2, 0, 10, 0, false},     // silence adds nothing
        {29, 2, 4000, 2, 10, false},  // past full scale a value counts as 500: 5 per frame
        {29, 0, 2000, 3, 0, false},   // the bars display counts nothing
        {1, 2, 2000, 3, 0, false},    // nor does any other light mode
    };
    for (const Case& c : cases) {
        KeyboardEffectState state;
        state.audio.display.audioMode = c.audioMode;
        const std::vector<uint32_t> values(30, c.value);  // more than 25: the rest are dropped
        for (int i = 0; i < c.feeds; ++i) {
            FeedAudioSpectrum(Mode(c.mode, 0), state, values);
        }
        EXPECT_EQ(state.audio.loudness, c.loudness)
            << int(c.mode) << "/" << int(c.audioMode) << " " << c.value;
        EXPECT_EQ(state.planes[0][10] != 0, c.ripple)
            << int(c.mode) << "/" << int(c.audioMode) << " " << c.value;
        EXPECT_EQ(state.audio.spectrum[24], c.value);
    }
    KeyboardEffectState state;
    FeedAudioSpectrum(Mode(29, 0), state, std::vector<uint32_t>(3, 7));
    EXPECT_EQ(state.audio.spectrum[2], 7u);
    EXPECT_EQ(state.audio.spectrum[3], 0u);  // values not given read 0
}

TEST(KeyboardAudioDisplay, RippleDisplayFadesByTheAudioRule) {
    KeyboardEffectState state;
    UseRedOnBlue(state);
    state.audio.display.audioMode = 2;
    state.audio.spectrum.fill(100);
    StartRipple(state, 51);
    std::vector<LightEntry> lights = KeyboardLights();
    ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    EXPECT_EQ(lights[51], At({200, 0, 0}, 255 * 210 / 256));
    EXPECT_EQ(lights[30], kBackground);
    EXPECT_EQ(lights[169], kBackground);  // every light, on the grid or not
    EXPECT_EQ(state.audio.spectrum, (std::array<uint32_t, kSpectrumValues>{}));
    ASSERT_TRUE(StepKeyboardMode(Mode(29, 0), state, lights));
    EXPECT_EQ(lights[51], At({200, 0, 0}, 255 * 165 / 256));
    EXPECT_EQ(lights[30], At({200, 0, 0}, 255 * 210 / 256));
}

TEST(KeyboardModes, OtherModesRunTheCustomGroupAnimation) {
    std::vector<LightZoneEntry> entries(6);
    entries[3] = {LED_STATIC, 4, 0, 0, 0, 5, 6, 7, 1};
    entries[4] = {LED_BLINK, 4, 0, 0, 0, 9, 9, 9, 1};  // toggles every 1600 ms
    for (uint8_t mode : {0, 11, 12, 25, 31, 39}) {
        KeyboardEffectState state;
        std::vector<LightEntry> lights = KeyboardLights();
        const struct {
            uint64_t nowMs;
            LightEntry blink;
        } steps[] = {{1600, {9, 9, 9, 255}}, {1700, {9, 9, 9, 255}}, {3200, {0, 0, 0, 0}}};
        for (const auto& step : steps) {
            ASSERT_TRUE(StepKeyboardMode(Mode(mode, 0), state, lights, {entries, step.nowMs}));
            EXPECT_EQ(lights[3], (LightEntry{5, 6, 7, 255})) << "mode " << int(mode);
            EXPECT_EQ(lights[4], step.blink) << "mode " << int(mode) << " at " << step.nowMs;
            EXPECT_EQ(lights[5], kUntouched) << "mode " << int(mode);  // no entry
            EXPECT_EQ(lights[100], kUntouched) << "mode " << int(mode);  // past the list
        }
    }
}

/*
 * Drives PlayUserEffect and UserEffectNextChangeMs with a caller-owned UserEffectState and clock
 * values given as offsets from kStart. The cases check which step plays at a given time, how the
 * list wraps, how many passes each speed needs before the phase or position moves, what each step
 * kind renders and when a caller may sleep. The state carries the step index, phase, position and
 * last toggle time from one call to the next, so each case either builds a fresh state or sets
 * those fields directly before its pass. The player writes the lights vector in place.
 */
#include "devices/user_effect_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t kStart = 100000;

// Brightness 4 is the top level, which is why a static step with this colour renders as kFixed at
// level 255.
EffectStep Step(uint8_t kind, int32_t timeMs, uint8_t speed = 4, uint8_t multiColor = 0, uint8_t direction = 0) {
    EffectStep s;
    s.mode = kind;
    s.brightness = 4;
    s.speed = speed;
    s.direction = direction;
    s.multiColor = multiColor;
    s.red = 10;
    s.green = 20;
    s.blue = 30;
    s.time = timeMs;
    return s;
}

LightEntry At(const Rgb& colour, uint8_t level) {
    return {colour[0], colour[1], colour[2], level};
}

// The output a static step built by Step is expected to give each light.
const LightEntry kFixed{10, 20, 30, 255};

}  // namespace

TEST(UserEffectPlayer, StepsPlayForTheirTimeAndWrap) {
    const std::vector<EffectStep> steps = {Step(STEP_STATIC, 100), Step(99, 50), Step(STEP_SPECTRUM, 200)};
    UserEffectState state;
    std::vector<LightEntry> lights(3);
    const LightInfoRecord light;
    struct Case {
        uint64_t atMs;
        size_t step;
        bool rendered;
    };
    // The step times 100, 50 and 200 make a 350 ms cycle. Offsets 100 to 149 fall in step 1, whose
    // kind 99 renders nothing, so the call returns false. The last offset, 1520, skips three whole
    // cycles in one call: 1520 − 4·350 = 120, which lands in step 1.
    const Case cases[] = {{0, 0, true},   {99, 0, true},   {100, 1, false}, {149, 1, false},
                          {150, 2, true}, {349, 2, true},  {350, 0, true},  {350 + 3 * 350 + 120, 1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayUserEffect(steps, light, state, kStart + c.atMs, lights), c.rendered) << c.atMs;
        EXPECT_EQ(state.step, c.step) << c.atMs;
    }
    // A kind that renders nothing leaves the lights as they were.
    EXPECT_EQ(lights[0], kFixed);
}

TEST(UserEffectPlayer, EmptyListRendersOffAndZeroTimesDoNotHang) {
    std::vector<LightEntry> lights(4, LightEntry{1, 2, 3, 4});
    UserEffectState state;
    // An empty list still returns true and zeroes every light, and the next-change call has
    // nothing to wait for.
    EXPECT_TRUE(PlayUserEffect({}, LightInfoRecord{}, state, kStart, lights));
    EXPECT_EQ(lights, std::vector<LightEntry>(4, LightEntry{}));
    EXPECT_EQ(UserEffectNextChangeMs({}, state, kStart), std::nullopt);

    // Both steps last no time (0 and −5 ms). The second call, 1,000,000 ms later, must still
    // return, and the lights keep the static colour.
    const std::vector<EffectStep> zero = {Step(STEP_STATIC, 0), Step(STEP_STATIC, -5)};
    PlayUserEffect(zero, LightInfoRecord{}, state, kStart, lights);
    PlayUserEffect(zero, LightInfoRecord{}, state, kStart + 1000000, lights);
    EXPECT_EQ(lights[0], kFixed);
    EXPECT_EQ(UserEffectNextChangeMs(zero, state, kStart), std::nullopt);
    // Zero-length steps are passed over.
    const std::vector<EffectStep> mixed = {Step(STEP_STATIC, 0), Step(STEP_SPECTRUM, 10)};
    UserEffectState fresh;
    PlayUserEffect(mixed, LightInfoRecord{}, fresh, kStart, lights);
    EXPECT_EQ(fresh.step, 1u);
}

TEST(UserEffectPlayer, ThresholdsCountPassesBySpeed) {
    struct Case {
        uint8_t kind;
        uint8_t speed;
        int passes;  // passes per advance of the phase or position
    };
    const Case cases[] = {{STEP_BREATHING, 0, 8}, {STEP_BREATHING, 4, 1}, {STEP_STATIC, 1, 6},
                          {STEP_WAVE, 2, 4},      {STEP_SPECTRUM, 0, 10}, {STEP_SPECTRUM, 3, 3},
                          {STEP_SPECTRUM, 7, 1},  {STEP_WAVE, 9, 1}};
    for (const Case& c : cases) {
        const std::vector<EffectStep> steps = {Step(c.kind, 1000, c.speed)};
        UserEffectState state;
        std::vector<LightEntry> lights(2);
        // Each call uses the same instant, so only the pass count can move anything. passes − 1
        // calls must leave phase and position at 0, and one more call must move exactly one of
        // them by one. Speeds 7 and 9 expect one pass, so speeds past the listed ones move on
        // every pass.
        for (int pass = 1; pass < c.passes; ++pass) {
            PlayUserEffect(steps, LightInfoRecord{}, state, kStart, lights);
        }
        EXPECT_EQ(state.phase + state.position, 0u) << int{c.kind} << " speed " << int{c.speed};
        PlayUserEffect(steps, LightInfoRecord{}, state, kStart, lights);
        EXPECT_EQ(state.phase + state.position, 1u) << int{c.kind} << " speed " << int{c.speed};
    }
}

TEST(UserEffectPlayer, StepLooks) {
    std::vector<LightEntry> lights(3);
    {
        UserEffectState state;
        // With speed 0 a breathing step needs 8 passes, so one pass leaves the phase at 63, where
        // the curve is at its top.
        state.phase = 63;
        PlayUserEffect(std::vector{Step(STEP_BREATHING, 100, 0)}, LightInfoRecord{}, state, kStart, lights);
        EXPECT_EQ(lights[2], At({10, 20, 30}, 254));  // curve 255 × 255 / 256
        PlayUserEffect(std::vector{Step(STEP_BREATHING, 100, 0, 1)}, LightInfoRecord{}, state, kStart, lights);
        EXPECT_EQ(lights[2], At(kColourWheel[0], 254));
    }
    {
        // Flash: the phase moves every pass; toggles with the light state's speed, not the step's.
        UserEffectState state;
        state.lastToggleMs = kStart;
        LightInfoRecord light;
        light.speed = 3;  // 400 ms
        const std::vector steps = {Step(STEP_FLASH, 5000, 0, 1)};
        // The flash toggles 400 ms after lastToggleMs. At 399 ms the light is still off. At
        // exactly 400 ms it comes on, and by then two passes have moved the phase to 2.
        PlayUserEffect(steps, light, state, kStart + 399, lights);
        EXPECT_EQ(lights[0], LightEntry{});
        PlayUserEffect(steps, light, state, kStart + 400, lights);
        EXPECT_EQ(state.phase, 2u);
        EXPECT_EQ(lights[0], At(kColourWheel[16], 255));
        state.phase = 126;
        PlayUserEffect(steps, light, state, kStart + 401, lights);
        EXPECT_EQ(lights[1], At(kColourWheel[141], 255));  // phase 127 + 14
    }
    {
        // Wave start and spacing, both directions.
        struct Case {
            uint8_t direction;
            uint32_t position;  // after the pass
            uint32_t start;
        };
        for (const Case& c : {Case{0, 5, 6}, Case{0, 191, 0}, Case{1, 5, 187}, Case{1, 0, 191}}) {
            UserEffectState state;
            // This is the listed position minus one, wrapping 0 to kWheelSize − 1, so the single
            // pass at speed 4 lands on the listed position.
            state.position = (c.position + kWheelSize - 1) % kWheelSize;
            PlayUserEffect(std::vector{Step(STEP_WAVE, 100, 4, 1, c.direction)}, LightInfoRecord{}, state, kStart, lights);
            ASSERT_EQ(state.position, c.position);
            for (size_t j = 0; j < lights.size(); ++j) {
                // Each light sits 12 wheel entries after the one before it, counted from the
                // case's start.
                EXPECT_EQ(lights[j], At(kColourWheel[(c.start + 12 * j) % 192], 255)) << c.direction << " " << j;
            }
            state.position = (c.position + kWheelSize - 1) % kWheelSize;
            PlayUserEffect(std::vector{Step(STEP_WAVE, 100, 4, 0, c.direction)}, LightInfoRecord{}, state, kStart, lights);
            for (size_t j = 0; j < lights.size(); ++j) {
                // Without multicolour the wave scales level 255 by the 96-entry curve, and light j
                // reads the curve one spacing later than its wheel slot would.
                EXPECT_EQ(lights[j], At({10, 20, 30}, static_cast<uint8_t>(255 * kWaveCurve[(c.start + 12 * (j + 1)) % 96] / 256)))
                    << c.direction << " " << j;
            }
        }
    }
}

TEST(UserEffectPlayer, NextChangeLetsStillStepsSleep) {
    const std::vector<EffectStep> still = {Step(STEP_STATIC, 300), Step(STEP_SPECTRUM, 100)};
    UserEffectState state;
    std::vector<LightEntry> lights(2);
    // Before any pass the next change is "now", so a caller runs the first pass at once.
    EXPECT_EQ(UserEffectNextChangeMs(still, state, kStart), kStart);  // not started yet
    PlayUserEffect(still, LightInfoRecord{}, state, kStart, lights);
    // The static step cannot change before it ends at 300 ms, so the caller may sleep until then.
    EXPECT_EQ(UserEffectNextChangeMs(still, state, kStart + 10), kStart + 300);
    PlayUserEffect(still, LightInfoRecord{}, state, kStart + 300, lights);
    EXPECT_EQ(UserEffectNextChangeMs(still, state, kStart + 300), kStart + 300);  // the spectrum moves
    const std::vector<EffectStep> one = {Step(STEP_STATIC, 300)};
    UserEffectState single;
    PlayUserEffect(one, LightInfoRecord{}, single, kStart, lights);
    // A list of one static step never changes again, so there is no wake time.
    EXPECT_EQ(UserEffectNextChangeMs(one, single, kStart), std::nullopt);
}

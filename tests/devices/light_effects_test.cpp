#include "devices/light_effects.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/devices/test_lights.h"

namespace {

constexpr uint8_t kTop = 4;  // brightness level 4 = LED level 255
constexpr uint64_t kStart = 100000;


LightEntry Step(LightRenderer renderer, const LightInfoRecord& light, EffectState& state,
                uint64_t nowMs = 0) {
    const std::optional<LightEntry> entry = StepSharedEffect(renderer, light, state, nowMs);
    EXPECT_TRUE(entry.has_value());
    return entry.value_or(LightEntry{});
}

// A wheel position before and after one step in a direction.
struct WheelStep {
    uint8_t direction;
    uint32_t from;
    uint32_t to;
};

const LightEntry kDark{};
const LightEntry kFixed{10, 20, 30, 255};

}  // namespace

TEST(SharedEffects, SpectrumStepsInTheDirectionAndWraps) {
    const WheelStep cases[] = {{1, 0, 1}, {1, 191, 0}, {0, 5, 4}, {0, 0, 191}, {7, 190, 191}};
    for (const WheelStep& c : cases) {
        EffectState state;
        state.wheel = c.from;
        // The spectrum always takes the wheel's colour, even with a fixed colour chosen.
        EXPECT_EQ(Step(LightRenderer::Spectrum, Light(0, c.direction, 2), state), At(kColourWheel[c.to], 135))
            << c.from << " direction " << int{c.direction};
        EXPECT_EQ(state.wheel, c.to);
    }
}

TEST(SharedEffects, BreathingFollowsTheCurveAndMovesTheWheelOncePerBreath) {
    struct Case {
        uint8_t direction;
        uint32_t wheel;
        uint32_t wheelAfter;
    };
    const Case cases[] = {{1, 0, 16}, {0, 0, 16}, {1, 176, 0}, {0, 180, 0}};
    for (const Case& c : cases) {
        const LightInfoRecord light = Light(1, c.direction, 3);
        EffectState state;
        state.wheel = c.wheel;
        for (uint32_t render = 1; render <= kBreathingSteps; ++render) {
            const LightEntry entry = Step(LightRenderer::Breathing, light, state);
            const uint32_t phase = c.direction ? render % kBreathingSteps : kBreathingSteps - render;
            ASSERT_EQ(state.phase, phase) << "render " << render;
            const uint32_t wheel = render < kBreathingSteps ? c.wheel : c.wheelAfter;
            ASSERT_EQ(entry, At(kColourWheel[wheel], kBreathingCurve[phase] * 195 / 256))
                << "render " << render << " direction " << int{c.direction};
        }
    }
}

TEST(SharedEffects, BreathingAndStaticTakeTheFixedColourUnlessMultiColour) {
    struct Case {
        uint8_t multiColor;
        Rgb colour;
    };
    const Case cases[] = {{0, {10, 20, 30}}, {1, kColourWheel[40]}};
    for (const Case& c : cases) {
        EffectState state;
        state.wheel = 40;
        state.phase = 62;  // the next render is the top of the breath
        EXPECT_EQ(Step(LightRenderer::Breathing, Light(c.multiColor), state), At(c.colour, 254));
        EXPECT_EQ(Step(LightRenderer::Static, Light(c.multiColor), state), kFixed);
    }
}

TEST(SharedEffects, LevelFollowsTheBrightnessLevel) {
    struct Case {
        uint8_t brightness;
        uint8_t level;
    };
    // Level 0 is dark whatever the colour; levels beyond the table read as the top level.
    const Case cases[] = {{0, 0}, {1, 80}, {2, 135}, {4, 255}, {5, 255}, {255, 255}};
    for (const Case& c : cases) {
        EffectState state;
        EXPECT_EQ(Step(LightRenderer::Static, Light(0, 1, c.brightness), state).brightness, c.level)
            << int{c.brightness};
        state.phase = 62;
        EXPECT_EQ(Step(LightRenderer::Breathing, Light(0, 1, c.brightness), state).brightness,
                  c.level * 255 / 256)
            << int{c.brightness};
    }
}

TEST(SharedEffects, FourColourBreathingMovesToTheNextColourEachBreath) {
    // The colour comes from the four-colour list whatever the colour choice.
    for (uint8_t multiColor : {0, 1}) {
        EffectState state;
        const LightInfoRecord light = Light(multiColor);
        for (uint32_t breath = 1; breath <= 5; ++breath) {
            LightEntry entry;
            for (uint32_t render = 0; render < kBreathingSteps; ++render) {
                entry = Step(LightRenderer::FourColourBreathing, light, state);
            }
            EXPECT_EQ(entry, At(kFourColours[breath % 4], 0)) << "breath " << breath;
        }
    }
}

TEST(SharedEffects, FlashTogglesOnlyAfterItsPeriod) {
    struct Case {
        uint8_t speed;
        uint64_t period;
    };
    const Case cases[] = {{0, 1600}, {2, 800}, {4, 200}};
    for (const Case& c : cases) {
        const LightInfoRecord light = Light(1, 1, kTop, c.speed);
        EffectState state;
        EXPECT_EQ(Step(LightRenderer::Flash, light, state, kStart), At(kColourWheel[16], 255));
        EXPECT_EQ(Step(LightRenderer::Flash, light, state, kStart + c.period - 1), At(kColourWheel[16], 255))
            << "speed " << int{c.speed};
        EXPECT_EQ(Step(LightRenderer::Flash, light, state, kStart + c.period), kDark)
            << "speed " << int{c.speed};
        EXPECT_EQ(state.wheel, 32u);
        EXPECT_EQ(Step(LightRenderer::Flash, light, state, kStart + 2 * c.period), At(kColourWheel[48], 255));
    }
    // A speed above the table has a period of 0: every render toggles, even at the same moment.
    const LightInfoRecord light = Light(1, 1, kTop, 9);
    EffectState state;
    EXPECT_EQ(Step(LightRenderer::Flash, light, state, kStart), At(kColourWheel[16], 255));
    EXPECT_EQ(Step(LightRenderer::Flash, light, state, kStart), kDark);
    EXPECT_EQ(Step(LightRenderer::Flash, light, state, kStart), At(kColourWheel[48], 255));
}

TEST(SharedEffects, FlashWheelRestartsAtZeroAndFixedColourStays) {
    struct Case {
        uint8_t multiColor;
        uint32_t wheel;
        uint32_t wheelAfter;
        LightEntry lit;
    };
    const Case cases[] = {
        {1, 176, 0, At(kColourWheel[0], 255)},
        {1, 180, 0, At(kColourWheel[0], 255)},
        {0, 176, 0, kFixed},
        {0, 10, 26, kFixed},
    };
    for (const Case& c : cases) {
        EffectState state;
        state.wheel = c.wheel;
        EXPECT_EQ(Step(LightRenderer::Flash, Light(c.multiColor), state, kStart), c.lit) << c.wheel;
        EXPECT_EQ(state.wheel, c.wheelAfter);
    }
}

TEST(SharedEffects, FourColourFlashLightsEachColourInTurn) {
    // Every colour of the list gets a lit phase: the colour moves on while the lights are dark.
    for (uint8_t multiColor : {0, 1}) {
        const LightInfoRecord light = Light(multiColor, 1, kTop, 4);
        EffectState state;
        uint64_t now = kStart;
        for (size_t lit = 0; lit < 6; ++lit, now += 400) {
            EXPECT_EQ(Step(LightRenderer::FourColourFlash, light, state, now), At(kFourColours[lit % 4], 255))
                << "lit phase " << lit;
            EXPECT_EQ(Step(LightRenderer::FourColourFlash, light, state, now + 200), kDark)
                << "dark phase " << lit;
        }
    }
}

TEST(SharedEffects, RenderFillsEveryLightAndLeavesDeviceRenderersAlone) {
    const LightEntry stale{1, 2, 3, 4};
    for (LightRenderer renderer : {LightRenderer::Static, LightRenderer::Off}) {
        std::vector<LightEntry> lights(15, stale);
        EffectState state;
        ASSERT_TRUE(RenderSharedEffect(renderer, Light(0), state, kStart, lights));
        const LightEntry expected = renderer == LightRenderer::Off ? kDark : kFixed;
        for (const LightEntry& entry : lights) {
            EXPECT_EQ(entry, expected);
        }
    }
    for (LightRenderer renderer : {LightRenderer::Wave, LightRenderer::ColumnComet, LightRenderer::LedEffect,
                                   LightRenderer::UserEffect}) {
        std::vector<LightEntry> lights(3, stale);
        EffectState state;
        state.phase = 5;
        EXPECT_FALSE(RenderSharedEffect(renderer, Light(1), state, kStart, lights));
        EXPECT_EQ(lights, std::vector<LightEntry>(3, stale));
        EXPECT_EQ(state.phase, 5u);
    }
}

TEST(SharedEffects, StaleStateComesBackIntoRange) {
    for (LightRenderer renderer :
         {LightRenderer::Spectrum, LightRenderer::Breathing, LightRenderer::FourColourBreathing,
          LightRenderer::Flash, LightRenderer::FourColourFlash}) {
        for (uint8_t direction : {0, 1}) {
            EffectState state{1000, 5000, 9, true, kStart + 50};  // clock behind the state
            std::vector<LightEntry> lights(2);
            ASSERT_TRUE(RenderSharedEffect(renderer, Light(1, direction), state, kStart, lights));
            EXPECT_LT(state.phase, kBreathingSteps);
            EXPECT_LT(state.wheel, kWheelSize);
            EXPECT_LT(state.fourColour, 4u);
        }
    }
}

TEST(SyncEffects, EachEffectGivesOneColour) {
    // Breathing and static render as the shared effects do.
    EffectState shared;
    EffectState sync;
    const LightInfoRecord light = Light(1, 0, 3);
    for (int render = 0; render < 300; ++render) {
        ASSERT_EQ(StepSyncEffect(0, light, sync, kStart), Step(LightRenderer::Breathing, light, shared));
    }
    EXPECT_EQ(StepSyncEffect(1, Light(1), sync, kStart), kFixed);

    // Off, and any effect number out of the list, is dark and leaves the state alone.
    for (int effect : {4, 5, -1, 1000}) {
        EffectState state{3, 7, 1, true, 0};
        EXPECT_EQ(StepSyncEffect(effect, Light(1), state, kStart), kDark) << effect;
        EXPECT_EQ(state.wheel, 7u);
    }
}

TEST(SyncEffects, BlinkMovesTheWheelBy14) {
    EffectState state;
    state.wheel = 168;
    const LightInfoRecord light = Light(1, 1, kTop, 1);
    EXPECT_EQ(StepSyncEffect(2, light, state, kStart), At(kColourWheel[182], 255));
    EXPECT_EQ(StepSyncEffect(2, light, state, kStart + 1199), At(kColourWheel[182], 255));
    EXPECT_EQ(StepSyncEffect(2, light, state, kStart + 1200), kDark);
    EXPECT_EQ(state.wheel, 0u);  // 182 + 14 passes 192: back to 0
    EXPECT_EQ(StepSyncEffect(2, light, state, kStart + 2400), At(kColourWheel[14], 255));
}

TEST(SyncEffects, WheelAlwaysStepsForward) {
    const WheelStep cases[] = {{0, 0, 1}, {0, 191, 0}, {1, 191, 0}, {1, 40, 41}};
    for (const WheelStep& c : cases) {
        EffectState state;
        state.wheel = c.from;
        EXPECT_EQ(StepSyncEffect(3, Light(0, c.direction), state, kStart), At(kColourWheel[c.to], 255));
    }
}

TEST(LightFrame, EachChannelIsScaledByItsLevel) {
    struct Case {
        LightEntry light;
        std::array<uint8_t, 3> sent;
    };
    const Case cases[] = {
        {{255, 255, 255, 0}, {0, 0, 0}},  // brightness 0 sends all channels 0 whatever the colour
        {{255, 128, 1, 255}, {254, 127, 0}},
        {{200, 100, 50, 128}, {100, 50, 25}},
        {{255, 0, 255, 80}, {79, 0, 79}},
        {{0, 0, 0, 255}, {0, 0, 0}},
    };
    std::vector<LightEntry> lights;
    std::vector<uint8_t> expected;
    for (const Case& c : cases) {
        lights.push_back(c.light);
        expected.insert(expected.end(), c.sent.begin(), c.sent.end());
    }
    EXPECT_EQ(EncodeLightFrame(lights), expected);
    EXPECT_TRUE(EncodeLightFrame({}).empty());
    EXPECT_EQ(EncodeLightFrame(std::vector<LightEntry>(170, LightEntry{9, 9, 9, 255})).size(), 510u);
}

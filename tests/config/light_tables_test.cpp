#include "config/light_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

TEST(LightTables, WheelEntriesAtSegmentEdges) {
    struct Case {
        size_t index;
        Rgb colour;
    };
    const Case cases[] = {
        {0, {255, 1, 0}},     {31, {255, 255, 0}},  {32, {248, 255, 0}}, {63, {0, 255, 0}},
        {64, {0, 255, 1}},    {95, {0, 255, 255}},  {96, {0, 248, 255}}, {127, {0, 0, 255}},  {128, {1, 0, 255}},
        {159, {255, 0, 255}}, {160, {255, 0, 248}}, {191, {255, 0, 0}},  {13, {255, 57, 0}},
    };
    ASSERT_EQ(kColourWheel.size(), 192u);
    for (const Case& c : cases) {
        EXPECT_EQ(kColourWheel[c.index], c.colour) << "entry " << c.index;
    }
}

TEST(LightTables, EveryWheelColourIsSaturated) {
    // Each segment holds one channel at 255 and one at 0; a mixed-up segment breaks this.
    for (size_t i = 0; i < kColourWheel.size(); ++i) {
        const Rgb& c = kColourWheel[i];
        EXPECT_EQ(*std::max_element(c.begin(), c.end()), 255) << "entry " << i;
        EXPECT_EQ(*std::min_element(c.begin(), c.end()), 0) << "entry " << i;
    }
}

TEST(LightTables, CurvesRiseThenMirror) {
    ASSERT_EQ(kBreathingCurve.size(), 128u);
    ASSERT_EQ(kWaveCurve.size(), 96u);
    struct Case {
        std::span<const uint8_t> curve;
        size_t step;
        uint8_t level;
    };
    const Case cases[] = {
        {kBreathingCurve, 0, 0},    {kBreathingCurve, 10, 10},  {kBreathingCurve, 11, 12},
        {kBreathingCurve, 25, 49},  {kBreathingCurve, 62, 248}, {kBreathingCurve, 63, 255},
        {kBreathingCurve, 64, 255}, {kBreathingCurve, 127, 0},  {kWaveCurve, 0, 22},
        {kWaveCurve, 1, 24},        {kWaveCurve, 2, 27},        {kWaveCurve, 47, 255},
        {kWaveCurve, 48, 255},      {kWaveCurve, 49, 248},      {kWaveCurve, 95, 22},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.curve[c.step], c.level) << "curve of " << c.curve.size() << ", step " << c.step;
    }
    for (std::span<const uint8_t> curve :
         {std::span<const uint8_t>(kBreathingCurve), std::span<const uint8_t>(kWaveCurve)}) {
        const size_t half = curve.size() / 2;
        for (size_t k = 0; k < half; ++k) {
            EXPECT_EQ(curve[curve.size() - 1 - k], curve[k]) << "curve of " << curve.size() << ", step " << k;
            if (k > 0) {
                EXPECT_GT(curve[k], curve[k - 1]) << "curve of " << curve.size() << ", step " << k;
            }
        }
    }
    // The wave curve is the upper part of a breath.
    for (size_t k = 0; k < 48; ++k) {
        EXPECT_EQ(kWaveCurve[k], kBreathingCurve[16 + k]) << "step " << k;
    }
}

TEST(LightTables, BrightnessAndFourColours) {
    EXPECT_EQ(kBrightnessTable, (std::array<uint8_t, 5>{0, 80, 135, 195, 255}));
    EXPECT_EQ(kFourColours, (std::array<Rgb, 4>{{{0, 255, 180}, {0, 255, 0}, {255, 255, 255}, {255, 0, 0}}}));
}

TEST(LightTables, BrightnessIsClampedAndHigherSpeedsReadZero) {
    struct Case {
        int level;
        uint8_t brightness;
        int ticks;
        int cometTicks;
        int userSpectrum;
        int flashMs;
    };
    const Case cases[] = {
        {-1, 0, 8, 16, 10, 1600}, {INT32_MIN, 0, 8, 16, 10, 1600},  // below the table: level 0
        {0, 0, 8, 16, 10, 1600},  {1, 80, 6, 12, 8, 1200},
        {2, 135, 4, 8, 5, 800},   {3, 195, 2, 4, 3, 400},
        {4, 255, 1, 2, 1, 200},   {5, 255, 0, 0, 0, 0},  // above the table: top brightness, speed tables 0
        {255, 255, 0, 0, 0, 0},   {INT32_MAX, 255, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrightnessLevel(c.level), c.brightness) << "level " << c.level;
        EXPECT_EQ(RenderTicks(c.level), c.ticks) << "level " << c.level;
        EXPECT_EQ(CometTicks(c.level), c.cometTicks) << "level " << c.level;
        EXPECT_EQ(UserSpectrumPasses(c.level), c.userSpectrum) << "level " << c.level;
        EXPECT_EQ(FlashPeriodMs(c.level), c.flashMs) << "level " << c.level;
    }
}

TEST(LightTables, MouseModeRows) {
    struct Case {
        uint8_t mode;
        LightRenderer renderer;
        int slowest;  // ticks at speed 0
        int fastest;  // ticks at speed 4
    };
    const Case cases[] = {
        {0, LightRenderer::Wave, 8, 1},
        {1, LightRenderer::Spectrum, 8, 1},
        {2, LightRenderer::Breathing, 8, 1},
        {3, LightRenderer::Static, 8, 1},
        {4, LightRenderer::Flash, 8, 1},
        {5, LightRenderer::ColumnComet, 16, 2},
        {6, LightRenderer::LedEffect, 8, 1},
        {7, LightRenderer::FourColourBreathing, 8, 1},
        {8, LightRenderer::FourColourFlash, 8, 1},
        {9, LightRenderer::Off, 8, 1},
        {10, LightRenderer::UserEffect, 0, 0},
        {255, LightRenderer::UserEffect, 0, 0},
    };
    for (const Case& c : cases) {
        const LightModeRow slow = MouseLightMode(c.mode, 0);
        EXPECT_EQ(slow.renderer, c.renderer) << "mode " << int{c.mode};
        EXPECT_EQ(slow.ticks, c.slowest) << "mode " << int{c.mode};
        EXPECT_EQ(MouseLightMode(c.mode, 4).ticks, c.fastest) << "mode " << int{c.mode};
        EXPECT_EQ(MouseLightMode(c.mode, 200).ticks, 0) << "mode " << int{c.mode};  // every pass
        EXPECT_EQ(MouseLightMode(c.mode, -3).ticks, c.slowest) << "mode " << int{c.mode};
    }
}

TEST(LightTables, StepCounterWrapsBothWays) {
    struct Case {
        uint32_t counter;
        uint32_t limit;
        bool forward;
        uint32_t next;
    };
    const Case cases[] = {
        {0, 192, true, 1},
        {190, 192, true, 191},
        {191, 192, true, 0},
        {127, 128, true, 0},
        {5, 192, false, 4},
        {1, 192, false, 0},
        {0, 192, false, 191},
        {0, 128, false, 127},
        {0, 1, true, 0},
        {0, 1, false, 0},  // a one-step counter stays at 0
        {0, 0, true, 0},
        {7, 0, false, 0},  // no steps at all: 0, no underflow
        {192, 192, false, 191},
        {500, 192, false, 191},
        {500, 192, true, 0},  // stale counters come back
        {UINT32_MAX, 192, true, 0},
        {UINT32_MAX, 192, false, 191},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepCounter(c.counter, c.limit, c.forward), c.next)
            << c.counter << " of " << c.limit << (c.forward ? " forward" : " backward");
    }
}

TEST(LightTables, WheelPositionRestartsAtZero) {
    struct Case {
        uint32_t position;
        uint32_t stride;
        uint32_t next;
    };
    const Case cases[] = {
        {0, 16, 16},    {160, 16, 176}, {176, 16, 0},   {180, 16, 0},  // 192 and past it restart at 0
        {168, 14, 182}, {182, 14, 0},   {177, 14, 191}, {190, 1, 191}, {191, 1, 0}, {UINT32_MAX, 16, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdvanceWheelPosition(c.position, c.stride), c.next) << c.position << " + " << c.stride;
    }
}

TEST(LightTables, KindModeTables) {
    struct Case {
        LightKind kind;
        uint8_t mode;
        LightRenderer renderer;
        int slowest;  // ticks at speed 0
        int fastest;  // ticks at speed 4
    };
    const Case cases[] = {
        {LightKind::Mouse, 5, LightRenderer::ColumnComet, 16, 2},
        {LightKind::Mouse, 9, LightRenderer::Off, 8, 1},
        {LightKind::Mouse, 10, LightRenderer::UserEffect, 0, 0},
        {LightKind::Pad, 0, LightRenderer::Wave, 8, 1},
        {LightKind::Pad, 4, LightRenderer::Flash, 8, 1},
        {LightKind::Pad, 5, LightRenderer::UserEffect, 0, 0},
        {LightKind::Pad, 6, LightRenderer::LedEffect, 8, 1},
        {LightKind::Pad, 7, LightRenderer::ColumnComet, 8, 1},
        {LightKind::Pad, 8, LightRenderer::Off, 8, 1},
        {LightKind::Pad, 9, LightRenderer::UserEffect, 0, 0},
        {LightKind::Keyboard, 1, LightRenderer::KeyboardStep, 10, 1},
        {LightKind::Keyboard, 5, LightRenderer::Static, 10, 1},
        {LightKind::Keyboard, 6, LightRenderer::Breathing, 10, 1},
        {LightKind::Keyboard, 13, LightRenderer::KeyboardStep, 3, 3},
        {LightKind::Keyboard, 23, LightRenderer::Flash, 10, 1},
        {LightKind::Keyboard, 26, LightRenderer::FourColourBreathing, 10, 1},
        {LightKind::Keyboard, 27, LightRenderer::FourColourFlash, 10, 1},
        {LightKind::Keyboard, 28, LightRenderer::Off, 8, 1},
        {LightKind::Keyboard, 29, LightRenderer::KeyboardStep, 2, 2},
        {LightKind::Keyboard, 40, LightRenderer::Spectrum, 8, 1},
        {LightKind::Keyboard, 45, LightRenderer::KeyboardStep, 8, 1},
        {LightKind::Keyboard, 46, LightRenderer::UserEffect, 0, 0},
    };
    for (const Case& c : cases) {
        const LightModeRow slow = KindLightMode(c.kind, c.mode, 0);
        EXPECT_EQ(slow.renderer, c.renderer) << int(c.kind) << " mode " << int{c.mode};
        EXPECT_EQ(slow.ticks, c.slowest) << int(c.kind) << " mode " << int{c.mode};
        EXPECT_EQ(KindLightMode(c.kind, c.mode, 4).ticks, c.fastest) << int(c.kind) << " mode " << int{c.mode};
    }
    EXPECT_EQ(FirstUserMode(LightKind::Mouse), 10);
    EXPECT_EQ(FirstUserMode(LightKind::Keyboard), 46);
    EXPECT_EQ(FirstUserMode(LightKind::Pad), 9);
}

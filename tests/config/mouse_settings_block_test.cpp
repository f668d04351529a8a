/*
 * Checks how mouse settings become the device's settings block and back, and the DPI arithmetic
 * behind the stage editor. EncodeMouseBlock writes a header, five 9-byte stages from offset 14 and
 * a tail from offset 59, turning light modes into codes through the built-in mode list;
 * DecodeMouseBlock turns mode and current stage back, keeping the earlier reading's values where a
 * byte matches nothing. Other helpers pack system settings into three words, clamp the report
 * rate, convert between DPI and sensor steps, parse typed DPI text and decide which stage checks
 * may change.
 */
#include "config/mouse_settings_block.h"

#include <gtest/gtest.h>

#include "config/mouse_dpi.h"

namespace {

// Ten built-in modes with codes 20-29, as the mouse's mode list is fitted to its ten rendered modes.
std::vector<BuiltInLightMode> Modes() {
    // Mode i gets code 20 + i, so byte 24 can only be mode 4 translated, never the number sent as
    // it is.
    std::vector<BuiltInLightMode> modes;
    for (uint8_t i = 0; i < 10; ++i) {
        modes.push_back({L"m", true, static_cast<uint8_t>(20 + i)});
    }
    return modes;
}

// Gives y one above x and colours r, r + 1, r + 2, so each stage field is told apart from its
// neighbours.
DpiStage Stage(uint8_t on, uint16_t x, uint8_t r) {
    return DpiStage{on, 1, x, static_cast<uint16_t>(x + 1), r, static_cast<uint8_t>(r + 1), static_cast<uint8_t>(r + 2)};
}

MouseSettings FullSettings() {
    MouseSettings s;
    for (uint8_t i = 0; i < 5; ++i) {
        // Stage i has x 0x0100 * (i + 1) + i and red 10 * i: stage 1 has x 0x0201, stage 4 has
        // 0x0504.
        s.stages.push_back(Stage(1, static_cast<uint16_t>(0x0100 * (i + 1) + i), static_cast<uint8_t>(10 * i)));
    }
    s.currentStage = 2;
    s.system.reportRate = 3;
    s.light = LightInfoRecord{4, 3, 1, 1, 1, 0xAA, 0xBB, 0xCC};
    // Only the second and third are selected, so the encoder must send the first selected, {5, 6},
    // not the first listed.
    s.corrections = {{7, 8, 0, L"off"}, {5, 6, 1, L"first"}, {3, 4, 1, L"second"}};
    s.screenWidth = 2560;
    s.screenHeight = 1440;
    return s;
}

}  // namespace

TEST(MouseSettingsBlock, LaysOutEveryField) {
    const MouseBlock b = EncodeMouseBlock(FullSettings(), Modes());
    const std::vector<uint8_t> head(b.begin(), b.begin() + 14);
    // Byte 1 is 24, the code of mode 4; byte 3 is speed 1 sent as 4 - 1; byte 11 is report rate 3
    // and byte 12 current stage 2.
    EXPECT_EQ(head, (std::vector<uint8_t>{0, 24, 3, 3, 1, 1, 0xAA, 0xBB, 0xCC, 0, 0, 3, 2, 0}));
    // Stage 1: on, xy 1, x 0x0201, y 0x0202, colour 10, 11, 12.
    const std::vector<uint8_t> stage1(b.begin() + 23, b.begin() + 32);
    // Stage 1 starts at 14 + 9 = 23, with x and y low byte first: 0x0201 becomes 0x01, 0x02.
    EXPECT_EQ(stage1, (std::vector<uint8_t>{1, 1, 0x01, 0x02, 0x02, 0x02, 10, 11, 12}));
    EXPECT_EQ(b[14 + 4 * 9 + 2], 0x04);  // stage 4's x low byte: 0x0504
    // The tail starts at 14 + 5 * 9 = 59; 2560 = 0x0A00 and 1440 = 0x05A0 go low byte first.
    const std::vector<uint8_t> tail(b.begin() + 59, b.end());
    // Marker, 2560 x 1440, the first selected correction (min square 6, threshold 5), five unsent zeros.
    EXPECT_EQ(tail, (std::vector<uint8_t>{1, 0x00, 0x0A, 0xA0, 0x05, 6, 5, 0, 0, 0, 0, 0}));
}

TEST(MouseSettingsBlock, EdgeCases) {
    struct Case {
        const char* name;
        // A captureless lambda converts to this function pointer; each case edits a fresh copy of
        // the full settings.
        void (*change)(MouseSettings&);
        size_t offset;
        std::vector<uint8_t> expected;
    };
    // The short-list case reads 18 bytes from 14 + 3 * 9 = 41, the slots of stages 3 and 4; the
    // six-stage case finds the marker 1 still at 59.
    const Case cases[] = {
        {"user effect mode sends the code at position 0", [](MouseSettings& s) { s.light.mode = 10; }, 1, {20}},
        {"mode 255 too", [](MouseSettings& s) { s.light.mode = 255; }, 1, {20}},
        {"last built-in mode keeps its code", [](MouseSettings& s) { s.light.mode = 9; }, 1, {29}},
        {"speed 0 is sent as 4", [](MouseSettings& s) { s.light.speed = 0; }, 3, {4}},
        {"speed 4 is sent as 0", [](MouseSettings& s) { s.light.speed = 4; }, 3, {0}},
        {"speed past the levels is sent as 0", [](MouseSettings& s) { s.light.speed = 9; }, 3, {0}},
        {"report rate 4 is kept", [](MouseSettings& s) { s.system.reportRate = 4; }, 11, {4}},
        {"report rate 5 is sent as 0", [](MouseSettings& s) { s.system.reportRate = 5; }, 11, {0}},
        {"current stage past the five is sent as 0", [](MouseSettings& s) { s.currentStage = 5; }, 12, {0}},
        {"negative current stage is sent as 0", [](MouseSettings& s) { s.currentStage = -1; }, 12, {0}},
        {"missing stages are left 0",
         [](MouseSettings& s) { s.stages.resize(3); },
         14 + 3 * 9,
         std::vector<uint8_t>(18, 0)},
        {"stages past five are not sent", [](MouseSettings& s) { s.stages.push_back(Stage(1, 9, 9)); }, 59, {1}},
        {"no selected correction sends zeros",
         [](MouseSettings& s) { s.corrections[1].selected = s.corrections[2].selected = 0; },
         64,
         {0, 0}},
        {"no correction list sends zeros", [](MouseSettings& s) { s.corrections.clear(); }, 64, {0, 0}},
    };
    for (const Case& c : cases) {
        MouseSettings settings = FullSettings();
        c.change(settings);
        const MouseBlock b = EncodeMouseBlock(settings, Modes());
        const std::vector<uint8_t> got(b.begin() + c.offset, b.begin() + c.offset + c.expected.size());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(MouseSettingsBlock, EmptyModeListSendsTheModeItself) {
    MouseSettings s = FullSettings();
    // With no mode list the mode number 4 itself goes into byte 1.
    EXPECT_EQ(EncodeMouseBlock(s, {})[1], 4);
}

TEST(MouseSettingsBlock, ReadsBackLightAndStage) {
    MouseBlock b = EncodeMouseBlock(FullSettings(), Modes());
    // The earlier reading supplies what the block lacks, direction 2 and the values after the
    // braces, plus fallbacks mode 7 and stage 1.
    const MouseBlockReading before{LightInfoRecord{7, 0, 0, 2, 0, 0, 0, 0, {}, 9, 8, 7}, 1};
    const MouseBlockReading r = DecodeMouseBlock(b.data(), before, Modes());
    EXPECT_EQ(r.light.mode, 4);
    EXPECT_EQ(r.light.brightness, 3);
    EXPECT_EQ(r.light.speed, 1);
    EXPECT_EQ(r.light.direction, 2);  // not taken from the mouse
    EXPECT_EQ(r.light.multiColor, 1);
    EXPECT_EQ(r.light.blue, 0xCC);
    EXPECT_EQ(r.light.zzccLedMode, 9);
    EXPECT_EQ(r.currentStage, 2);

    b[1] = 99;   // a code no mode has
    b[12] = 7;   // no stage
    const MouseBlockReading unknown = DecodeMouseBlock(b.data(), before, Modes());
    // A code matching no mode, or a stage byte naming no stage, keeps the earlier reading's mode 7
    // and stage 1.
    EXPECT_EQ(unknown.light.mode, 7);
    EXPECT_EQ(unknown.currentStage, 1);
}

TEST(MouseSettingsBlock, SystemWordsRoundTrip) {
    const MouseSystemSettings s{500, 10, 1, 1, 3, 4};
    const std::array<uint32_t, 3> words = SystemWordsOf(s);
    // Each word packs two settings in order, the earlier one in the low 16 bits.
    EXPECT_EQ(words[0], 10u << 16 | 500u);
    EXPECT_EQ(words[1], 1u << 16 | 1u);
    EXPECT_EQ(words[2], 4u << 16 | 3u);
    const MouseSystemSettings back = SystemOfWords(words);
    EXPECT_EQ(back.doubleClickTime, 500);
    EXPECT_EQ(back.reportRate, 4);
    EXPECT_EQ(back.wheelLines, 3);
}

TEST(MouseSettingsBlock, ReportRateChoice) {
    const std::pair<int64_t, uint16_t> cases[] = {{0, 0}, {4, 4}, {5, 0}, {-1, 0}, {70000, 0}};
    for (const auto& [index, expected] : cases) {
        // Only indices 0 to 4 are kept; negative values or values past them become 0.
        EXPECT_EQ(ClampReportRate(index), expected) << index;
    }
}

TEST(MouseDpi, ScaleOnBothSlopesAtTheirBorders) {
    // The straight scale adds 50 per step from 50, so step 48 is 2450; the two-slope scale adds
    // 100 per step up to step 48 (4900) and 200 beyond, so step 120 is 4900 + 72 * 200 = 19300.
    const DpiScale twoSlope{kTwoSlopeSensor, 100, 120, 100};
    const DpiScale straight{0x3389, 50, 520, 50};
    struct Case {
        DpiScale scale;
        int steps;
        int dpi;
    };
    const Case cases[] = {
        {twoSlope, 0, 100},   {twoSlope, 47, 4800},    {twoSlope, 48, 4900},
        {twoSlope, 49, 5100}, {twoSlope, 120, 19300},  {straight, 0, 50},
        {straight, 48, 2450}, {straight, 49, 2500},    {straight, 520, 26050},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DpiOfSteps(c.scale, c.steps), c.dpi) << c.scale.sensor << " " << c.steps;
        EXPECT_EQ(StepsOfDpi(c.scale, c.dpi), c.steps) << c.scale.sensor << " " << c.dpi;
    }
    // Between two values the lower one is taken; below the base reads as the base, above the top as the top.
    const std::pair<int64_t, int> typed[] = {{5000, 48}, {5299, 49}, {4899, 47}, {0, 0}, {-5, 0}, {99999999, 120}};
    for (const auto& [dpi, steps] : typed) {
        EXPECT_EQ(StepsOfDpi(twoSlope, dpi), steps) << dpi;
    }
    // 2474 lies between 2450 and 2500, so step 48.
    EXPECT_EQ(StepsOfDpi(straight, 2474), 48);
    // An information block not read yet has no step: nothing to divide by.
    EXPECT_EQ(StepsOfDpi(DpiScale{}, 800), 0);
}

TEST(MouseDpi, ScaleFromTheInformationBlock) {
    std::vector<uint8_t> info(34, 0);
    // Bytes 11 and 14 give the step and base, both 100, and bytes 12-13 the step count low byte
    // first, 0x012C = 300.
    info[9] = 0x25;
    info[10] = 0x33;
    info[11] = 100;
    info[12] = 0x2C;
    info[13] = 0x01;
    info[14] = 0x64;
    const DpiScale s = DpiScaleOf(info);
    EXPECT_EQ(s.sensor, kTwoSlopeSensor);
    EXPECT_EQ(s.step, 100);
    EXPECT_EQ(s.steps, 300);
    EXPECT_EQ(s.base, 100);
    EXPECT_EQ(DpiScaleOf(std::vector<uint8_t>(8, 1)).step, 0);  // too short: no scale
}

TEST(MouseDpi, EditText) {
    // Empty text counts as 0; only plain digits pass, and a value too large for int64_t fails.
    const std::pair<const char*, int64_t> good[] = {{"", 0}, {"0", 0}, {"5100", 5100}};
    for (const auto& [text, dpi] : good) {
        int64_t got = -1;
        EXPECT_TRUE(ParseDpiText(text, got)) << text;
        EXPECT_EQ(got, dpi) << text;
    }
    for (const char* bad : {"abc", "12a", " 12", "99999999999999999999999"}) {
        int64_t got = 0;
        EXPECT_FALSE(ParseDpiText(bad, got)) << bad;
    }
}

TEST(MouseDpi, StageRules) {
    std::vector<DpiStage> stages(5);
    // Arguments are the stage list, the current stage and the stage whose check is tested or set.
    stages[1].enabled = stages[3].enabled = 1;
    // Current stage 1: its check is locked; stage 3 may go off, then it is the last and locked too.
    EXPECT_FALSE(StageSwitchable(stages, 1, 1));
    EXPECT_FALSE(SetStageActive(stages, 1, 1, false));
    EXPECT_TRUE(SetStageActive(stages, 1, 3, false));
    EXPECT_FALSE(StageSwitchable(stages, 4, 1));  // the only active stage, though not current
    EXPECT_FALSE(SetStageActive(stages, 4, 1, false));
    EXPECT_EQ(stages[1].enabled, 1);
    // Switching any stage on frees them again.
    EXPECT_TRUE(SetStageActive(stages, 4, 2, true));
    EXPECT_TRUE(StageSwitchable(stages, 4, 1));
    EXPECT_TRUE(StageSwitchable(stages, 4, 0));  // an inactive stage's check is free
}

TEST(MouseDpi, ShortStageListIsExtendedOnChange) {
    std::vector<DpiStage> stages(2);
    stages[0].enabled = 1;
    // Switching stage 4 on grows the two-stage list to five; stage 3, added on the way, starts
    // off.
    ASSERT_TRUE(SetStageActive(stages, 0, 4, true));
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[4].enabled, 1);
    EXPECT_EQ(stages[3].enabled, 0);
    EnsureStage(stages, 2);
    EXPECT_EQ(stages.size(), 5u);  // never shrinks
}

#include "devices/led_entries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t kStart = 100000;

LightZoneEntry Entry(uint8_t mode, uint8_t speed = 0, uint8_t multiColor = 0, uint8_t brightness = 4) {
    LightZoneEntry e;
    e.mode = mode;
    e.brightness = brightness;
    e.speed = speed;
    e.multiColor = multiColor;
    e.red = 10;
    e.green = 20;
    e.blue = 30;
    e.present = 1;
    return e;
}

LightEntry At(const Rgb& colour, uint8_t level) {
    return {colour[0], colour[1], colour[2], level};
}

// One frame of a single entry.
LightEntry Render(const LightZoneEntry& entry, LedEntryState& state, uint64_t nowMs = kStart) {
    LightEntry light{1, 2, 3, 4};
    RenderLedEntries({&entry, 1}, {&state, 1}, nowMs, {&light, 1});
    return light;
}

}  // namespace

TEST(LedEntries, BreathingStepsBySpeedPlusFour) {
    struct Case {
        uint8_t speed;
        uint32_t phaseBefore;
        uint32_t phaseAfter;
        uint32_t colourAfter;
    };
    const Case cases[] = {
        {0, 0, 4, 0}, {4, 0, 8, 0}, {2, 100, 106, 0},
        {0, 124, 0, 16},  // reaching 128 restarts at 0 and moves the colour on
        {4, 127, 0, 16},  {255, 3, 0, 16},  // a huge speed never reads past the curve
    };
    for (const Case& c : cases) {
        LedEntryState state;
        state.phase = c.phaseBefore;
        const LightEntry light = Render(Entry(LED_BREATHING, c.speed, 1), state);
        EXPECT_EQ(state.phase, c.phaseAfter) << int{c.speed} << " from " << c.phaseBefore;
        EXPECT_EQ(state.colour, c.colourAfter);
        EXPECT_EQ(light, At(kColourWheel[c.colourAfter], static_cast<uint8_t>(kBreathingCurve[c.phaseAfter] * 255 / 256)));
    }
    LedEntryState state;
    state.colour = 176;
    state.phase = 127;
    Render(Entry(LED_BREATHING, 4, 0, 2), state);
    EXPECT_EQ(state.colour, 0u);  // the colour index restarts past 191
}

TEST(LedEntries, BlinkPeriodBySpeed) {
    struct Case {
        uint8_t speed;
        uint64_t period;
    };
    for (const Case& c : {Case{0, 1600}, Case{1, 1200}, Case{4, 200}}) {
        LedEntryState state;
        state.lastToggleMs = kStart;
        const LightZoneEntry entry = Entry(LED_BLINK, c.speed, 1, 3);
        EXPECT_EQ(Render(entry, state, kStart + c.period - 1), LightEntry{}) << int{c.speed};  // starts dark
        EXPECT_EQ(Render(entry, state, kStart + c.period), At(kColourWheel[14], 195)) << int{c.speed};
        EXPECT_EQ(Render(entry, state, kStart + 2 * c.period - 1), At(kColourWheel[14], 195));
        EXPECT_EQ(Render(entry, state, kStart + 2 * c.period), LightEntry{});
        EXPECT_EQ(state.colour, 28u);
    }
    LedEntryState state;
    state.colour = 182;
    Render(Entry(LED_BLINK), state);
    EXPECT_EQ(state.colour, 0u);  // 196 is past 191
    LedEntryState fresh;
    EXPECT_EQ(Render(Entry(LED_BLINK, 0, 0, 4), fresh), At({10, 20, 30}, 255));  // its own colour
}

TEST(LedEntries, ColourCycleCountsFramesBySpeed) {
    struct Case {
        uint8_t speed;
        int frames;  // frames per colour step
    };
    for (const Case& c : {Case{0, 8}, Case{2, 4}, Case{4, 1}, Case{9, 1}}) {
        LedEntryState state;
        const LightZoneEntry entry = Entry(LED_COLOUR_CYCLE, c.speed, 0, 1);
        for (int frame = 1; frame < c.frames; ++frame) {
            EXPECT_EQ(Render(entry, state), At(kColourWheel[0], 80)) << int{c.speed} << " frame " << frame;
        }
        EXPECT_EQ(Render(entry, state), At(kColourWheel[1], 80)) << int{c.speed};
    }
    LedEntryState state;
    state.colour = 191;
    Render(Entry(LED_COLOUR_CYCLE, 4), state);
    EXPECT_EQ(state.colour, 0u);
}

TEST(LedEntries, StaticOffMissingAndUnknownEntries) {
    std::vector<LightZoneEntry> entries = {Entry(LED_STATIC, 0, 1, 2), Entry(LED_OFF), Entry(LED_STATIC), Entry(9)};
    entries[2].present = 0;  // a null element of the list
    std::vector<LedEntryState> states(entries.size());
    const LightEntry before{1, 2, 3, 4};
    std::vector<LightEntry> lights(6, before);
    RenderLedEntries(entries, states, kStart, lights);
    EXPECT_EQ(lights[0], At({10, 20, 30}, 135));  // static ignores multi-colour
    EXPECT_EQ(lights[1], LightEntry{});
    EXPECT_EQ(lights[2], before);
    EXPECT_EQ(lights[3], before);
    EXPECT_EQ(lights[4], before);  // LEDs without an entry keep the mode's colours
    // Fewer lights than entries, or fewer states: only the common part.
    std::vector<LightEntry> one(1, before);
    RenderLedEntries(entries, states, kStart, one);
    EXPECT_EQ(one[0], At({10, 20, 30}, 135));
    RenderLedEntries(entries, {}, kStart, lights);

    EXPECT_TRUE(LedEntriesStill(entries));
    EXPECT_TRUE(LedEntriesStill({}));
    for (uint8_t mode : {LED_BREATHING, LED_BLINK, LED_COLOUR_CYCLE}) {
        entries.push_back(Entry(mode));
        EXPECT_FALSE(LedEntriesStill(entries)) << int{mode};
        entries.back().present = 0;
        EXPECT_TRUE(LedEntriesStill(entries)) << int{mode};
    }
}

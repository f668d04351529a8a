/*
 * Tests helpers that each return an edited copy of an AudioLightRecord: a typed colour component,
 * a palette colour, a preset colour, or clearing the background. Each edit goes to the colour that
 * colorType selects (1 for the foreground) and leaves the other colour alone. sevenColor drops to
 * 0 when a typed edit or a differing palette colour changes the foreground, and on every
 * foreground preset.
 */
#include <gtest/gtest.h>

#include "audio/audio_light_edits.h"

namespace {
// Distinct components from 10 to 60 make any mix-up visible, and sevenColor 1 makes its clearing
// visible.
AudioLightRecord Editing(bool foreground) {
    AudioLightRecord record;
    record.backRed = 10, record.backGreen = 20, record.backBlue = 30;
    record.foreRed = 40, record.foreGreen = 50, record.foreBlue = 60;
    record.sevenColor = 1;
    record.colorType = foreground ? 1 : 0;
    return record;
}
}  // namespace

TEST(AudioLightEdits, EditTextsAreClampedAndTakenByTheEditedColour) {
    struct Case {
        bool foreground;
        int component;
        const wchar_t* text;
        uint8_t red, green, blue;
    };
    // Components 0, 1 and 2 are red, green and blue. Text above 255 clamps to 255, and empty or
    // non-numeric text gives 0.
    const Case cases[] = {
        {false, 1, L"300", 10, 255, 30}, {false, 1, L"", 10, 0, 30}, {false, 0, L"128", 128, 20, 30},
        {true, 2, L"300", 40, 50, 255},  {true, 0, L"", 0, 50, 60},   {false, 2, L"abc", 10, 20, 0},
    };
    for (const Case& c : cases) {
        const AudioLightRecord record = WithEditedComponent(Editing(c.foreground), c.component, c.text);
        // A fresh record of the other kind, used to check that the unedited colour is unchanged.
        const AudioLightRecord other = Editing(!c.foreground);
        if (c.foreground) {
            EXPECT_EQ(record.foreRed, c.red);
            EXPECT_EQ(record.foreGreen, c.green);
            EXPECT_EQ(record.foreBlue, c.blue);
            EXPECT_EQ(record.backRed, other.backRed);
            EXPECT_EQ(record.sevenColor, 0);  // an edited foreground leaves the wheel
        } else {
            EXPECT_EQ(record.backRed, c.red);
            EXPECT_EQ(record.backGreen, c.green);
            EXPECT_EQ(record.backBlue, c.blue);
            EXPECT_EQ(record.foreRed, other.foreRed);
            EXPECT_EQ(record.sevenColor, 1);
        }
    }
    // Component 3 is out of range: nothing changes, not even sevenColor.
    const AudioLightRecord unchanged = WithEditedComponent(Editing(true), 3, L"5");
    EXPECT_EQ(unchanged.foreRed, 40);
    EXPECT_EQ(unchanged.sevenColor, 1);
}

TEST(AudioLightEdits, APaletteColourLeavesTheWheelOnlyWhenTheForegroundChanges) {
    // The low three bytes of 0xFF112233 give red 0x11, green 0x22 and blue 0x33. A background
    // change never clears sevenColor.
    const AudioLightRecord background = WithPaletteColour(Editing(false), 0xFF112233);
    EXPECT_EQ(background.backRed, 0x11);
    EXPECT_EQ(background.backGreen, 0x22);
    EXPECT_EQ(background.backBlue, 0x33);
    EXPECT_EQ(background.sevenColor, 1);
    // 0x28, 0x32 and 0x3C equal the current foreground, so sevenColor stays 1; one blue step off
    // (0x3D) clears it.
    const AudioLightRecord sameForeground = WithPaletteColour(Editing(true), 0xFF28323C);  // 40, 50, 60
    EXPECT_EQ(sameForeground.sevenColor, 1);
    const AudioLightRecord newForeground = WithPaletteColour(Editing(true), 0xFF28323D);
    EXPECT_EQ(newForeground.foreBlue, 0x3D);
    EXPECT_EQ(newForeground.sevenColor, 0);
}

TEST(AudioLightEdits, PresetsAndClearingTheBackground) {
    const AudioLightRecord preset = WithPresetColour(Editing(true), 0xFF28323C);
    EXPECT_EQ(preset.sevenColor, 0);  // even the same colour: the person picked a colour
    const AudioLightRecord backPreset = WithPresetColour(Editing(false), 0xFFFF8000);
    EXPECT_EQ(backPreset.backRed, 255);
    EXPECT_EQ(backPreset.backGreen, 128);
    EXPECT_EQ(backPreset.sevenColor, 1);
    // All three background components go to 0 and the foreground is kept.
    const AudioLightRecord cleared = WithoutBackground(Editing(true));
    EXPECT_EQ(cleared.backRed + cleared.backGreen + cleared.backBlue, 0);
    EXPECT_EQ(cleared.foreRed, 40);
}

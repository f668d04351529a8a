// The lighting panel's layout rules: which controls each mode of each device kind uses.
#include "devices/light_panel_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The rules written as one text per row, so a table row reads like the rules it checks:
// multi-colour, colour, palette, brightness, speed as 1/0, then the speed layout shown (S) or hidden (s),
// the direction layout enabled (D/d) and shown (V/v), same-mode (Y/N), light colour layout (L/l),
// custom (C), sub-mode (Z), audio (A) shown, and the colour tab.
std::string Describe(const LightPanelLayout& l) {
    std::string s;
    for (bool on : {l.multiColour, l.colour, l.palette, l.brightness, l.speed}) {
        s += on ? '1' : '0';
    }
    s += ' ';
    s += l.speedVisible ? 'S' : 's';
    s += l.direction ? 'D' : 'd';
    s += l.directionVisible ? 'V' : 'v';
    s += l.sameMode ? 'Y' : 'N';
    s += l.lightColour ? 'L' : 'l';
    s += l.custom ? "C" : "";
    s += l.subMode ? "Z" : "";
    s += l.audio ? "A" : "";
    s += std::to_string(l.colourTab);
    return s;
}

struct Row {
    int kind;
    int mode;
    const char* expected;
};

constexpr Row kRows[] = {
    // Mouse: wave and comet use everything but same-mode; static has no speed; off offers same-mode.
    {PANEL_MOUSE, 0, "11111 SDVNL0"},
    {PANEL_MOUSE, 5, "11111 SDVNL0"},
    {PANEL_MOUSE, 1, "00011 SdVYL0"},
    {PANEL_MOUSE, 4, "11111 SdVYL0"},
    {PANEL_MOUSE, 3, "01110 SdVYL0"},
    {PANEL_MOUSE, 8, "00011 SdVNL0"},
    {PANEL_MOUSE, 9, "00000 SdVYL0"},
    {PANEL_MOUSE, 10, "00000 SdVNL0"},
    // Mouse pad and headset: mode 0 as the mouse's, 8 as the mouse's off, others above 4 all off.
    {PANEL_MOUSE_PAD, 0, "11111 SDVNL0"},
    {PANEL_MOUSE_PAD, 2, "11111 SdVYL0"},
    {PANEL_MOUSE_PAD, 5, "00000 SdVNL0"},
    {PANEL_MOUSE_PAD, 8, "00000 SdVYL0"},
    {PANEL_HEADSET, 3, "01110 SdVYL0"},
    {PANEL_HEADSET_4, 8, "00000 SdVYL0"},
    {PANEL_KIND_5, 1, "01110 SdVNL0"},
    {PANEL_KIND_5, 4, "00011 SdVNL0"},
    // Keyboard: the direction layout starts hidden but enabled; same-mode never shows.
    {PANEL_KEYBOARD, 1, "11111 SDVNL0"},
    {PANEL_KEYBOARD, 3, "00011 SDVNl0"},
    {PANEL_KEYBOARD, 5, "01110 sdvNL0"},
    {PANEL_KEYBOARD, 6, "11111 SdvNL0"},
    {PANEL_KEYBOARD, 11, "00011 SdvNl0"},
    {PANEL_KEYBOARD, 19, "11111 SDVNL0"},
    {PANEL_KEYBOARD, 21, "01110 sdvNLC0"},
    {PANEL_KEYBOARD, 24, "11111 SDvNL0"},
    {PANEL_KEYBOARD, 28, "00000 SdvNL0"},
    {PANEL_KEYBOARD, 29, "11110 sDvNLA1"},
    {PANEL_KEYBOARD, 30, "00010 SdvNl0"},
    {PANEL_KEYBOARD, 41, "11111 SDvNL0"},
    {PANEL_KEYBOARD, 45, "00011 sdvNlZ0"},
    {PANEL_KEYBOARD, 44, "00000 SdvNL0"},
    // A kind without a panel gets nothing enabled.
    {0, 1, "00000 SdVNL0"},
};

TEST(LightPanelRules, EachModeEnablesItsControls) {
    for (const Row& row : kRows) {
        EXPECT_EQ(Describe(LightPanelLayoutOf(row.kind, row.mode)), row.expected)
            << "kind " << row.kind << " mode " << row.mode;
    }
}

TEST(LightPanelRules, KeyboardDirectionLabelsFollowTheMode) {
    struct Labels {
        int mode;
        std::wstring left, right;
    };
    const Labels rows[] = {{1, L"light_set_right_to_left_text", L"light_set_left_to_right_text"},
                           {3, L"light_set_outside_to_inside_text", L"light_set_inside_to_outside_text"},
                           {19, L"light_set_down_to_up_text", L"light_set_up_to_down_text"},
                           {24, L"light_set_down_to_up_text", L"light_set_up_to_down_text"}};
    for (const Labels& row : rows) {
        const LightPanelLayout layout = LightPanelLayoutOf(PANEL_KEYBOARD, row.mode);
        ASSERT_NE(layout.leftLabel, nullptr);
        EXPECT_EQ(layout.leftLabel, row.left) << row.mode;
        EXPECT_EQ(layout.rightLabel, row.right) << row.mode;
    }
    // The other kinds keep their layout's labels.
    EXPECT_EQ(LightPanelLayoutOf(PANEL_MOUSE, 0).leftLabel, nullptr);
}

TEST(LightPanelRules, ReceiverTypesTakeTheirCableKind) {
    EXPECT_EQ(LightPanelKindOf(9), PANEL_KEYBOARD);
    EXPECT_EQ(LightPanelKindOf(6), PANEL_MOUSE);
    EXPECT_EQ(LightPanelKindOf(7), PANEL_HEADSET);
}
}  // namespace

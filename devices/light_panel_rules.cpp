/*
 * Maps a device kind and a light mode to the panel switches that say which sections are enabled or
 * shown. LightPanelKindOf folds type codes 9 and 6 onto the keyboard and mouse kinds.
 * LightPanelLayoutOf then picks the kind's row function. Each row function starts from AllOn,
 * AllOff or a Switches set and adjusts a few other fields. An unknown kind, or a mode no row
 * names, gives all switches off with the direction disabled.
 */
#include "devices/light_panel_rules.h"

#include <algorithm>
#include <initializer_list>

namespace {
// A linear search, which is enough for the short mode lists used here.
bool In(int mode, std::initializer_list<int> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// The five switches most rows set together: multi-colour, colour, palette, brightness, speed.
LightPanelLayout Switches(bool multiColour, bool colour, bool palette, bool brightness, bool speed) {
    LightPanelLayout layout;
    layout.multiColour = multiColour;
    layout.colour = colour;
    layout.palette = palette;
    layout.brightness = brightness;
    layout.speed = speed;
    return layout;
}

LightPanelLayout AllOn() { return Switches(true, true, true, true, true); }
LightPanelLayout AllOff() { return Switches(false, false, false, false, false); }

// Sets only whether the direction layout is enabled and whether same-mode may show; visibility of
// the direction layout is left as it is.
LightPanelLayout WithDirection(LightPanelLayout layout, bool direction, bool sameMode) {
    layout.direction = direction;
    layout.sameMode = sameMode;
    return layout;
}

// Modes not listed here, such as 10 or -1, fall through to all off without same-mode. Mode 9 is
// also all off, but it still offers same-mode.
LightPanelLayout Mouse(int mode) {
    if (In(mode, {0, 5})) {
        return WithDirection(AllOn(), true, false);
    }
    if (mode == 1) {
        return WithDirection(Switches(false, false, false, true, true), false, true);
    }
    if (In(mode, {2, 4, 6})) {
        return WithDirection(AllOn(), false, true);
    }
    if (mode == 3) {
        return WithDirection(Switches(false, true, true, true, false), false, true);
    }
    if (In(mode, {7, 8})) {
        return WithDirection(Switches(false, false, false, true, true), false, false);
    }
    if (mode == 9) {
        return WithDirection(AllOff(), false, true);
    }
    return WithDirection(AllOff(), false, false);
}

// Mouse pad and headset: the mouse's rows for 0-4 (0 without same-mode), mode 8 as the mouse's off.
LightPanelLayout PadOrHeadset(int mode) {
    if (mode == 0) {
        return WithDirection(AllOn(), true, false);
    }
    if (In(mode, {1, 2, 3, 4})) {
        return Mouse(mode);
    }
    if (mode == 8) {
        return Mouse(9);
    }
    // Pad and headset modes 5-7 and any others use the mouse's fall-through row, which has
    // everything off.
    return Mouse(-1);
}

// The direction stays disabled in every mode. Modes other than 0-4 keep AllOff.
LightPanelLayout Kind5(int mode) {
    LightPanelLayout layout = AllOff();
    if (In(mode, {0, 2, 3})) {
        layout = AllOn();
    } else if (mode == 1) {
        layout = Switches(false, true, true, true, false);
    } else if (mode == 4) {
        layout = Switches(false, false, false, true, true);
    }
    layout.direction = false;
    return layout;
}

// Each row pairs the switches with an Fx state that sets the direction layout at the end. Shown
// makes it visible and enabled, and Off disables and hides it. Hidden and Keep both give enabled
// but hidden: mode 24 uses the same up and down labels as mode 19, but its options stay hidden.
LightPanelLayout Keyboard(int mode) {
    // Shown, enabled, hidden: the direction layout's three states in the keyboard's table.
    enum Fx { Shown, Off, Hidden, Keep };
    struct Row {
        LightPanelLayout layout;
        Fx fx;
    };
    const LightPanelLayout colourOnly = Switches(false, false, false, true, true);
    LightPanelLayout noSpeed = Switches(false, true, true, true, false);
    noSpeed.speedVisible = false;
    // Any mode no branch names keeps this row: everything off and the direction disabled.
    Row row{AllOff(), Off};
    if (In(mode, {1, 2, 4})) {
        row = {AllOn(), Shown};
    } else if (mode == 3) {
        row = {colourOnly, Shown};
        row.layout.lightColour = false;
        row.layout.leftLabel = L"light_set_outside_to_inside_text";
        row.layout.rightLabel = L"light_set_inside_to_outside_text";
    } else if (In(mode, {5, 7})) {
        row = {noSpeed, Off};
    } else if (In(mode, {6, 23, 8, 9, 10, 13, 14, 15, 16, 17, 18, 20, 22})) {
        row = {AllOn(), Off};
    } else if (In(mode, {11, 12, 42, 40})) {
        row = {colourOnly, Off};
        row.layout.lightColour = false;
    } else if (In(mode, {19, 24})) {
        row = {AllOn(), mode == 19 ? Shown : Hidden};
        row.layout.leftLabel = L"light_set_down_to_up_text";
        row.layout.rightLabel = L"light_set_up_to_down_text";
    } else if (mode == 21) {
        row = {noSpeed, Off};
        row.layout.custom = true;
    } else if (In(mode, {26, 27})) {
        row = {colourOnly, Off};
    } else if (mode == 29) {
        row = {AllOn(), Keep};
        row.layout.speed = false;
        row.layout.speedVisible = false;
        row.layout.audio = true;
        row.layout.colourTab = 1;
    } else if (mode == 30) {
        row = {Switches(false, false, false, true, false), Off};
        row.layout.lightColour = false;
    } else if (In(mode, {41, 43})) {
        row = {AllOn(), Keep};
    } else if (mode == 45) {
        row = {colourOnly, Off};
        row.layout.speedVisible = false;
        row.layout.subMode = true;
        row.layout.lightColour = false;
    }
    LightPanelLayout layout = row.layout;
    // The keyboard starts with the direction layout hidden but enabled.
    layout.directionVisible = row.fx == Shown;
    layout.direction = row.fx != Off;
    // Rows that give no labels of their own get the right-to-left and left-to-right pair, so the
    // keyboard always supplies labels to ApplyLayoutRules.
    if (layout.leftLabel == nullptr) {
        layout.leftLabel = L"light_set_right_to_left_text";
        layout.rightLabel = L"light_set_left_to_right_text";
    }
    return layout;
}
}  // namespace

// Type codes 9 and 6 are folded onto the keyboard and mouse kinds; every other code is returned as
// it is.
int LightPanelKindOf(int typeCode) {
    switch (typeCode) {
        case 9: return PANEL_KEYBOARD;
        case 6: return PANEL_MOUSE;
        default: return typeCode;
    }
}

LightPanelLayout LightPanelLayoutOf(int kind, int mode) {
    switch (kind) {
        case PANEL_KEYBOARD: return Keyboard(mode);
        case PANEL_MOUSE: return Mouse(mode);
        case PANEL_MOUSE_PAD:
        case PANEL_HEADSET_4:
        case PANEL_HEADSET: return PadOrHeadset(mode);
        case PANEL_KIND_5: return Kind5(mode);
        default: return WithDirection(AllOff(), false, false);
    }
}

#pragma once
// Which controls of the lighting panel a light mode uses, per device kind: pure data, so the rules can be
// checked without a window. The panel applies the result to its controls.
#include <cstdint>

// The panel's device kinds (the device type codes of the kinds with a lighting panel).
enum LightPanelKind : int {
    PANEL_KEYBOARD = 1,
    PANEL_MOUSE = 2,
    PANEL_MOUSE_PAD = 3,
    PANEL_HEADSET_4 = 4,
    PANEL_KIND_5 = 5,
    PANEL_HEADSET = 7,
};

// The panel kind of a device type code: the receiver types take their cable kind (9 keyboard, 6 mouse).
int LightPanelKindOf(int typeCode);

struct LightPanelLayout {
    bool multiColour = false;       // deng_7color_check enabled
    bool colour = false;            // deng_color_layout (edits, presets, swatch) enabled
    bool palette = false;           // colorpallet_layout enabled
    bool brightness = false;        // deng_light_layout enabled
    bool speed = false;             // deng_speed_layout enabled
    bool speedVisible = true;       // deng_speed_layout shown
    bool direction = true;          // deng_fx_layout enabled
    bool directionVisible = true;   // deng_fx_layout shown
    bool sameMode = false;          // deng_same_mode may show (only when more than one device is shown)
    bool lightColour = true;        // light_color_layout enabled
    bool custom = false;            // lightcustom_layout shown
    bool subMode = false;           // light_combo_ZZCCmodeSelectLayout shown
    bool audio = false;             // light_combo_AudiomodeSelectLayout shown
    int colourTab = 0;              // page of light_color_tablayout
    // Language keys of the direction labels (deng_FXL_check, deng_FXR_check); null keeps the layout's.
    const wchar_t* leftLabel = nullptr;
    const wchar_t* rightLabel = nullptr;
};

// The rules for a mode of a panel kind; an unknown kind gets every control disabled.
LightPanelLayout LightPanelLayoutOf(int kind, int mode);

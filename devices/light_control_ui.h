#pragma once
// CLightControlUI ("LightControlUI"): the lighting panel of a device page. It shows a light state
// (mode, brightness, speed, colour, multi-colour, direction) and applies the layout rules of the mode
// to its controls. It keeps no light state of its own: the device object reads the controls when one
// of them changes and puts the resulting state back.
//
// Controls are found by name inside the panel and remembered once found; every getter returns 0, -1
// (GetMode) or an empty text when its control is missing, and setters do nothing, so a panel without
// some controls (a small skin) still works.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/light_modes.h"
#include "config/profile_records.h"
#include "ui/layouts.h"

constexpr UiColor kNoPaletteColour = 0xFF000000;

class CLightControlUI : public CHorizontalLayoutUI {
public:
    std::wstring GetClass() const override { return L"LightControlUI"; }

    // The device type code (1 keyboard, 2 mouse, 3 mouse pad, 7 headset; 6 and 9 as their cable kinds)
    // that selects the layout rules.
    void SetPanelKind(int typeCode);
    int PanelKind() const { return m_kind; }
    // Fills the mode combo: the built-in modes (hidden when not visible), then the user's effects; the
    // item index is the light mode. Sets the slider maxima to the top level.
    void SetModeList(const std::vector<BuiltInLightMode>& modes, const std::vector<std::wstring>& userEffects);
    // Puts a whole light state on the panel, then applies the layout rules of its mode.
    void SetLightState(const LightInfoRecord& light);
    // Selects a mode in the combo (without a notification) and applies its layout rules.
    void SelectMode(int mode);
    int GetMode();
    // The keyboard's own choices: the colour of its one-colour mode (light_combo_ZZCCmodeSelect) and
    // the custom colour group of its per-key mode (light_combo_custommodeSelect). -1 without a choice.
    static constexpr int kSubModes = 4;
    static constexpr int kCustomGroups = 5;
    int GetSubMode();
    int GetCustomGroup();
    int GetBrightness();
    void SetBrightness(int level);
    int GetSpeed();
    void SetSpeed(int level);
    int GetRed() { return ChannelOf(L"deng_edit_R"); }
    int GetGreen() { return ChannelOf(L"deng_edit_G"); }
    int GetBlue() { return ChannelOf(L"deng_edit_B"); }
    void SetRed(int value) { SetNumber(L"deng_edit_R", value); }
    void SetGreen(int value) { SetNumber(L"deng_edit_G", value); }
    void SetBlue(int value) { SetNumber(L"deng_edit_B", value); }
    // The palette's colour (kNoPaletteColour without a palette); setting also colours the swatch.
    UiColor GetPaletteColor();
    void SetPaletteColor(UiColor colour);
    // Background colour of the preset button "color_option_" + n (0 when there is none).
    UiColor GetPresetColor(int n);
    int GetMultiColor();
    void SetMultiColor(bool on);
    // 1 selects deng_FXL_check and clears deng_FXR_check, 0 the other way.
    void SetDirection(int direction);
    int GetDirection();
    // Whether more than one device is shown: the same-mode control may show only then.
    void SetSameModeAvailable(bool available);
    // A chosen colour (palette, preset or edits): the edits show its numbers, the multi-colour check is
    // cleared, and the palette and the swatch take it.
    void ShowChosenColour(UiColor colour);
    // Reads a colour edit as a channel after it was confirmed (ReadColorComponent: above 255 is 255,
    // empty is 0), and the edit then shows the number taken.
    int ConfirmChannel(std::wstring_view editName);
    // Applies the layout rules of a mode to the controls.
    void ApplyLayoutRules(int mode);

    // --- the audio section (the keyboard's sound display: pattern, background and foreground) ---
    // Without one of the controls an operation needs, it writes a debug line naming the operation and
    // does nothing (getters give the kept record, 0 or an empty text).
    // Keeps the record and shows it: the pattern in "light_combo_audiomodeSelect"; the colour being
    // edited (the foreground when colorType is set, else the background) in the edits
    // "deng_audioedit_R/G/B", the palette "deng_audioColor_Pallet" and the swatch
    // "deng_audiocolordp_btn"; which colour in "audio_FgColor_check" / "audio_BkColor_check"; the
    // wheel-colour check "deng_7audiocolor_check" enabled (and set) only for the foreground. Both
    // colour layouts are enabled except in pattern 3 (rings in wheel colours).
    void SetAudioLightInfo(const AudioLightRecord& record);
    // The kept record with the pattern, the wheel-colour flag and which colour is edited as the panel
    // shows them (colour 0 is background: "audio_BkColor_check" selected, and "audio_FgColor_check"
    // not, or it was the foreground before); with readColour the swatch's colour becomes that colour.
    AudioLightRecord GetAudioLightInfo(bool readColour);
    // Background colour of "audiocolor_option_" + n (0 when there is none).
    UiColor GetLightAudioColor(int n);
    // The audio palette's colour (kNoPaletteColour without a palette).
    UiColor GetAudioPaletteColor();
    // The text of "deng_audioedit_R" (0), "_G" (1) or "_B" (2); empty for another index.
    std::wstring GetAudioEditText(int component);

    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

private:
    CControlUI* Find(std::wstring_view name);
    template <class T>
    T* FindAs(std::wstring_view name) {
        return dynamic_cast<T*>(Find(name));
    }
    int ChannelOf(std::wstring_view editName);
    struct Choice {
        std::wstring text;
        bool languageKey = true;  // else shown as it is
        bool visible = true;
    };
    void FillCombo(std::wstring_view comboName, const std::vector<Choice>& choices);
    int Selection(std::wstring_view comboName);
    void SelectChoice(std::wstring_view comboName, int index);
    void SetNumber(std::wstring_view editName, int value);
    void Enable(std::wstring_view name, bool on);
    void Show(std::wstring_view name, bool on);
    void SetSlider(std::wstring_view name, int value);
    int SliderValue(std::wstring_view name);

    void ShowAudioColour(uint8_t red, uint8_t green, uint8_t blue);

    int m_kind = 0;
    bool m_sameModeAvailable = false;
    AudioLightRecord m_audio{};
    std::map<std::wstring, CControlUI*, std::less<>> m_controls;
};

// The colour of a light state as the panel shows it: 0xFF000000 + red·65536 + green·256 + blue.
UiColor PanelColourOf(const LightInfoRecord& light);

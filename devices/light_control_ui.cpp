/*
 * Implements the lighting panel control, which pushes a light state onto named child controls and
 * reads it back from them. Every access goes through Find, which caches found children by name, so
 * each getter and setter reduces to a lookup and a null check. The "kind" attribute, or a direct
 * call, sets m_kind through SetPanelKind. SetModeList fills the mode combo, and SetLightState
 * writes a record and then calls ApplyLayoutRules. ApplyLayoutRules asks LightPanelLayoutOf for
 * the enable and visible switches of the current kind and mode. m_kind must be set before the
 * rules are applied, since it selects which table they come from.
 */
#include "devices/light_control_ui.h"

#include "config/color_component.h"
#include "config/light_tables.h"
#include "devices/light_panel_rules.h"
#include "ui/color_palette.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/list.h"
#include "ui/option.h"
#include "ui/progress.h"

namespace {
// Fixed pixel height given to every item that FillCombo adds, so built-in modes, user effects and
// keyboard choices all share one row height.
constexpr int kModeItemHeight = 30;

// Packs the channels as alpha, red, green, blue, with alpha taken from kNoPaletteColour: 255, 128,
// 0 gives 0xFF000000 + 0xFF0000 + 0x8000 = 0xFFFF8000. Channels are expected in 0-255, because the
// parts are added, so a larger value carries into the next byte up.
UiColor RgbColour(int red, int green, int blue) {
    return kNoPaletteColour + (static_cast<UiColor>(red) << 16) + (static_cast<UiColor>(green) << 8) +
           static_cast<UiColor>(blue);
}

}  // namespace

UiColor PanelColourOf(const LightInfoRecord& light) {
    return RgbColour(light.red, light.green, light.blue);
}

// "kind" is parsed as a decimal number with wcstol, so text that is not a number gives 0, which
// LightPanelKindOf passes through unchanged. Every other attribute goes to the horizontal layout.
void CLightControlUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (name == L"kind") {
        SetPanelKind(static_cast<int>(std::wcstol(std::wstring(value).c_str(), nullptr, 10)));
        return;
    }
    CHorizontalLayoutUI::SetAttribute(name, value);
}

// Looks in the cache first; m_controls uses std::less<>, so a wstring_view key is found without
// building a string. Only on a miss does it search the subtree.
CControlUI* CLightControlUI::Find(std::wstring_view name) {
    if (auto it = m_controls.find(name); it != m_controls.end()) {
        return it->second;
    }
    CControlUI* control = FindSubControl(name);
    if (control != nullptr) {
        m_controls.emplace(std::wstring(name), control);  // only found ones: the layout may come later
    }
    return control;
}

// The keyboard combos are refilled only on the change into the keyboard kind, so setting the
// keyboard kind again keeps their selection. Leaving the keyboard kind does not empty them. Items
// are language keys with the index appended, such as light_submode_text_0 to _3 and
// custom_group_text_0 to _4.
void CLightControlUI::SetPanelKind(int typeCode) {
    const int kind = LightPanelKindOf(typeCode);
    if (kind == PANEL_KEYBOARD && m_kind != PANEL_KEYBOARD) {
        std::vector<Choice> subModes;
        std::vector<Choice> groups;
        for (int i = 0; i < kSubModes; ++i) {
            subModes.push_back({L"light_submode_text_" + std::to_wstring(i)});
        }
        for (int i = 0; i < kCustomGroups; ++i) {
            groups.push_back({L"custom_group_text_" + std::to_wstring(i)});
        }
        FillCombo(L"light_combo_ZZCCmodeSelect", subModes);
        FillCombo(L"light_combo_custommodeSelect", groups);
    }
    m_kind = kind;
}

// A missing combo leaves nothing changed. Items are added in the order of choices, and hidden ones
// still take a position, so an item's index always equals its position in the vector, which is
// what lets a mode number be used as a combo index.
void CLightControlUI::FillCombo(std::wstring_view comboName, const std::vector<Choice>& choices) {
    auto* combo = FindAs<CComboUI>(comboName);
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    for (const Choice& choice : choices) {
        auto* item = new CListLabelElementUI;
        item->SetFixedHeight(kModeItemHeight);
        item->SetResourceText(choice.languageKey);
        item->SetText(choice.text);
        item->SetToolTip(choice.text);
        item->SetVisible(choice.visible);
        combo->Add(item);
    }
}

// -1 both when the combo is missing and when GetCurSel reports no selection, so callers cannot
// tell these apart.
int CLightControlUI::Selection(std::wstring_view comboName) {
    auto* combo = FindAs<CComboUI>(comboName);
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void CLightControlUI::SelectChoice(std::wstring_view comboName, int index) {
    if (auto* combo = FindAs<CComboUI>(comboName)) {
        combo->SelectItem(index, false, false);
    }
}

int CLightControlUI::GetSubMode() { return Selection(L"light_combo_ZZCCmodeSelect"); }
int CLightControlUI::GetCustomGroup() { return Selection(L"light_combo_custommodeSelect"); }

// Built-in modes come first, so a user effect's mode number is the count of built-in modes plus
// its own index: with 30 built-in modes, the second user effect is mode 31.
void CLightControlUI::SetModeList(const std::vector<BuiltInLightMode>& modes,
                                  const std::vector<std::wstring>& userEffects) {
    std::vector<Choice> choices;
    for (const BuiltInLightMode& mode : modes) {
        choices.push_back({mode.name, true, mode.visible});
    }
    for (const std::wstring& name : userEffects) {
        choices.push_back({name, false});  // the user's own names, shown as typed
    }
    FillCombo(L"light_combo_modeSelect", choices);
    for (const wchar_t* name : {L"deng_light_slider", L"deng_speed_slider"}) {
        if (auto* slider = FindAs<CSliderUI>(name)) {
            slider->SetMinValue(0);
            slider->SetMaxValue(kTopLevel);
        }
    }
}

// Each value is written first and the layout rules are applied last, so what is enabled and shown
// matches light.mode. SelectChoice is used rather than SelectMode so that the rules run only once.
void CLightControlUI::SetLightState(const LightInfoRecord& light) {
    SelectChoice(L"light_combo_modeSelect", light.mode);
    SetBrightness(light.brightness);
    SetSpeed(light.speed);
    SetRed(light.red);
    SetGreen(light.green);
    SetBlue(light.blue);
    SetPaletteColor(PanelColourOf(light));
    SetMultiColor(light.multiColor != 0);
    SelectChoice(L"light_combo_ZZCCmodeSelect", light.zzccLedMode);
    SelectChoice(L"light_combo_custommodeSelect", light.customGroup);
    SetDirection(light.direction);
    ApplyLayoutRules(light.mode);
}

void CLightControlUI::SelectMode(int mode) {
    if (auto* combo = FindAs<CComboUI>(L"light_combo_modeSelect")) {
        combo->SelectItem(mode, false, false);
    }
    ApplyLayoutRules(mode);
}

int CLightControlUI::GetMode() {
    auto* combo = FindAs<CComboUI>(L"light_combo_modeSelect");
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void CLightControlUI::SetSlider(std::wstring_view name, int value) {
    if (auto* slider = FindAs<CSliderUI>(name)) {
        slider->SetValue(value);
    }
}

// 0 when the slider is missing, which is also a valid level, unlike Selection's -1.
int CLightControlUI::SliderValue(std::wstring_view name) {
    auto* slider = FindAs<CSliderUI>(name);
    return slider != nullptr ? slider->GetValue() : 0;
}

int CLightControlUI::GetBrightness() { return SliderValue(L"deng_light_slider"); }
void CLightControlUI::SetBrightness(int level) { SetSlider(L"deng_light_slider", level); }
int CLightControlUI::GetSpeed() { return SliderValue(L"deng_speed_slider"); }
void CLightControlUI::SetSpeed(int level) { SetSlider(L"deng_speed_slider", level); }

// Goes through ReadColorComponent, so the result is the clamped number rather than the raw text; a
// missing edit reads as 0.
int CLightControlUI::ChannelOf(std::wstring_view editName) {
    CControlUI* edit = Find(editName);
    return edit != nullptr ? ReadColorComponent(edit->GetText()).value : 0;
}

void CLightControlUI::SetNumber(std::wstring_view editName, int value) {
    if (CControlUI* edit = Find(editName)) {
        edit->SetText(std::to_wstring(value));
    }
}

// Writes the parsed number back, so an edit holding "300" ends up showing 255, and the displayed
// text matches the value returned.
int CLightControlUI::ConfirmChannel(std::wstring_view editName) {
    const int value = ChannelOf(editName);
    SetNumber(editName, value);
    return value;
}

UiColor CLightControlUI::GetPaletteColor() {
    auto* palette = FindAs<CColorPaletteUI>(L"deng_Color_Pallet");
    return palette != nullptr ? palette->GetSelectColor() : kNoPaletteColour;
}

// The palette and the swatch button are set independently, so either one may be missing without
// affecting the other.
void CLightControlUI::SetPaletteColor(UiColor colour) {
    if (auto* palette = FindAs<CColorPaletteUI>(L"deng_Color_Pallet")) {
        palette->SetSelectColor(colour);
    }
    if (CControlUI* swatch = Find(L"deng_colordp_btn")) {
        swatch->SetBkColor(colour);
    }
}

UiColor CLightControlUI::GetPresetColor(int n) {
    CControlUI* preset = Find(L"color_option_" + std::to_wstring(n));
    return preset != nullptr ? preset->GetBkColor() : 0;
}

int CLightControlUI::GetMultiColor() {
    auto* check = FindAs<COptionUI>(L"deng_7color_check");
    return check != nullptr && check->IsSelected() ? 1 : 0;
}

void CLightControlUI::SetMultiColor(bool on) {
    if (auto* check = FindAs<COptionUI>(L"deng_7color_check")) {
        check->Selected(on, false);
    }
}

// Only 1 selects the left option; any other value, such as 2, selects the right one, and
// GetDirection then reads it back as 0.
void CLightControlUI::SetDirection(int direction) {
    if (auto* left = FindAs<COptionUI>(L"deng_FXL_check")) {
        left->Selected(direction == 1, false);
    }
    if (auto* right = FindAs<COptionUI>(L"deng_FXR_check")) {
        right->Selected(direction != 1, false);
    }
}

int CLightControlUI::GetDirection() {
    auto* left = FindAs<COptionUI>(L"deng_FXL_check");
    return left != nullptr && left->IsSelected() ? 1 : 0;
}

// Splits the low three bytes into channels: 0xFF12AB34 gives red 18, green 171 and blue 52. The
// palette then gets the same colour with its alpha forced to 0xFF, whatever alpha the caller
// passed.
void CLightControlUI::ShowChosenColour(UiColor colour) {
    SetRed(static_cast<int>((colour >> 16) & 0xFF));
    SetGreen(static_cast<int>((colour >> 8) & 0xFF));
    SetBlue(static_cast<int>(colour & 0xFF));
    SetMultiColor(false);
    SetPaletteColor(kNoPaletteColour | (colour & 0xFFFFFF));
}

// Re-applies the rules for the current combo mode, which is -1 when the combo is missing.
void CLightControlUI::SetSameModeAvailable(bool available) {
    m_sameModeAvailable = available;
    ApplyLayoutRules(GetMode());
}

void CLightControlUI::Enable(std::wstring_view name, bool on) {
    if (CControlUI* control = Find(name)) {
        control->SetEnabled(on);
    }
}

void CLightControlUI::Show(std::wstring_view name, bool on) {
    if (CControlUI* control = Find(name)) {
        control->SetVisible(on);
    }
}

// lighteffect_layout is always enabled first. The same-mode control shows only when both the rule
// and m_sameModeAvailable allow it.
void CLightControlUI::ApplyLayoutRules(int mode) {
    const LightPanelLayout layout = LightPanelLayoutOf(m_kind, mode);
    Enable(L"lighteffect_layout", true);
    Enable(L"deng_7color_check", layout.multiColour);
    Enable(L"deng_color_layout", layout.colour);
    Enable(L"colorpallet_layout", layout.palette);
    Enable(L"deng_light_layout", layout.brightness);
    Enable(L"deng_speed_layout", layout.speed);
    Show(L"deng_speed_layout", layout.speedVisible);
    Enable(L"deng_fx_layout", layout.direction);
    Show(L"deng_fx_layout", layout.directionVisible);
    Show(L"deng_same_mode", layout.sameMode && m_sameModeAvailable);
    Enable(L"light_color_layout", layout.lightColour);
    Show(L"lightcustom_layout", layout.custom);
    Show(L"light_combo_ZZCCmodeSelectLayout", layout.subMode);
    Show(L"light_combo_AudiomodeSelectLayout", layout.audio);
    // colourTab picks the page of the colour tab layout; the keyboard's audio mode uses page 1.
    if (auto* tabs = FindAs<CTabLayoutUI>(L"light_color_tablayout")) {
        tabs->SelectItem(layout.colourTab);
    }
    // Labels are replaced only when the rules supply one. Only the keyboard rules set labels, so
    // for other kinds the direction options keep their existing text. SetResourceText(true) makes
    // the text be read as a language key.
    if (layout.leftLabel != nullptr) {
        for (const auto& [name, key] : {std::pair{L"deng_FXL_check", layout.leftLabel},
                                        std::pair{L"deng_FXR_check", layout.rightLabel}}) {
            if (CControlUI* option = Find(name)) {
                option->SetResourceText(true);
                option->SetText(key);
            }
        }
    }
}

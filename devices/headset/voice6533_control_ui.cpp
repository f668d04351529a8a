/*
 * Finds the voice panel's controls by name and reads or sets them: the equaliser type options, the
 * band sliders, the microphone and monitoring switches and sliders, and the custom-equaliser combo
 * and name edit. Small private helpers do each lookup. Public operations pass either a fixed name
 * or one built from a number, so band 3 becomes "6533_eq_hz_slider_3". When a control is missing,
 * a setter does nothing and a reader returns -1, false or an empty text.
 */
#include "devices/headset/voice6533_control_ui.h"

#include "ui/combo.h"
#include "ui/list.h"
#include "ui/option.h"
#include "ui/progress.h"

namespace {
// Fixed height of each row in the custom-equaliser list.
constexpr int kRowHeight = 30;

// EqOption(5) gives "6533_eq_option_5", the same name the page's notifications parse back into a
// type.
std::wstring EqOption(int type) {
    return L"6533_eq_option_" + std::to_wstring(type);
}

std::wstring EqSlider(int band) {
    return L"6533_eq_hz_slider_" + std::to_wstring(band);
}
}  // namespace

CComboUI* CVoice6533ControlUI::Combo() {
    return m_controls.FindAs<CComboUI>(L"custom_eq_name_combo");
}

void CVoice6533ControlUI::SetSlider(const std::wstring& name, int value) {
    if (auto* slider = m_controls.FindAs<CProgressUI>(name)) {
        slider->SetValue(value);
    }
}

int CVoice6533ControlUI::GetSlider(const std::wstring& name) {
    auto* slider = m_controls.FindAs<CProgressUI>(name);
    // -1 tells a missing slider apart from a slider at 0.
    return slider != nullptr ? slider->GetValue() : -1;
}

void CVoice6533ControlUI::SetOption(const std::wstring& name, bool on) {
    if (auto* option = m_controls.FindAs<COptionUI>(name)) {
        option->Selected(on, false);
    }
}

bool CVoice6533ControlUI::Option(const std::wstring& name) {
    auto* option = m_controls.FindAs<COptionUI>(name);
    return option != nullptr && option->IsSelected();
}

void CVoice6533ControlUI::SetCustomEqEnabled(bool on) {
    if (CControlUI* layout = m_controls.Find(L"custom_eq_option_layout")) {
        layout->SetEnabled(on);
    }
}

void CVoice6533ControlUI::ShowEqType(int type) {
    // Every option is cleared first so that at most one stays selected. A type of 0 or 14 leaves
    // none selected and stores 0.
    for (int t = 1; t <= kEqTypes; ++t) {
        SetOption(EqOption(t), false);
    }
    m_eqType = type >= 0 && type <= kEqTypes ? type : 0;
    if (m_eqType > 0) {
        SetOption(EqOption(m_eqType), true);
    }
}

void CVoice6533ControlUI::SetEqSlider(int band, int value) {
    SetSlider(EqSlider(band), value);
}

int CVoice6533ControlUI::GetEqSlider(int band) {
    return GetSlider(EqSlider(band));
}

void CVoice6533ControlUI::SetMicOption(bool on) {
    SetOption(L"6533_MicIn_option", on);
}

void CVoice6533ControlUI::SetMonitorOption(bool on) {
    SetOption(L"6533_MicMoniter_option", on);
}

bool CVoice6533ControlUI::MicOption() {
    return Option(L"6533_MicIn_option");
}

bool CVoice6533ControlUI::MonitorOption() {
    return Option(L"6533_MicMoniter_option");
}

void CVoice6533ControlUI::SetMicSlider(int value) {
    SetSlider(L"6533_MicIn_slider", value);
}

int CVoice6533ControlUI::GetMicSlider() {
    return GetSlider(L"6533_MicIn_slider");
}

void CVoice6533ControlUI::SetMonitorSlider(int value) {
    SetSlider(L"6533_MicMoniter_slider", value);
}

int CVoice6533ControlUI::GetMonitorSlider() {
    return GetSlider(L"6533_MicMoniter_slider");
}

void CVoice6533ControlUI::SetCustomEqName(const std::wstring& text) {
    if (CControlUI* edit = m_controls.Find(L"custom_eq_name_edit")) {
        edit->SetText(text);
    }
}

std::wstring CVoice6533ControlUI::GetCustomEqName() {
    CControlUI* edit = m_controls.Find(L"custom_eq_name_edit");
    return edit != nullptr ? edit->GetText() : std::wstring();
}

void CVoice6533ControlUI::AddCustomEqName(const std::wstring& name) {
    if (CComboUI* combo = Combo()) {
        auto* row = new CListLabelElementUI;
        // The row text is shown as given, not looked up as a language key. The user data keeps the
        // name for GetCustomEqNameAt.
        row->SetResourceText(false);
        row->SetText(name);
        row->SetUserData(name);
        row->SetFixedHeight(kRowHeight);
        combo->Add(row);
    }
}

int CVoice6533ControlUI::GetCustomEqSelection() {
    CComboUI* combo = Combo();
    return combo != nullptr ? combo->GetCurSel() : -1;
}

int CVoice6533ControlUI::GetCustomEqCount() {
    CComboUI* combo = Combo();
    return combo != nullptr ? combo->GetCount() : -1;
}

void CVoice6533ControlUI::SelectCustomEq(int index) {
    if (CComboUI* combo = Combo()) {
        combo->SelectItem(index, false, false);
    }
    // Emptying the edit means a save right after a selection overwrites that entry instead of
    // adding a new one.
    SetCustomEqName(L"");
}

void CVoice6533ControlUI::RemoveCustomEq(int index) {
    CComboUI* combo = Combo();
    // An out-of-range index, including -1, removes nothing.
    if (combo != nullptr && index >= 0 && index < combo->GetCount()) {
        combo->RemoveAt(index);
    }
}

void CVoice6533ControlUI::ClearCustomEqNames() {
    if (CComboUI* combo = Combo()) {
        combo->RemoveAll();
    }
}

std::wstring CVoice6533ControlUI::GetCustomEqNameAt(int index) {
    CComboUI* combo = Combo();
    CControlUI* row =
        combo != nullptr && index >= 0 && index < combo->GetCount() ? combo->GetItemAt(index) : nullptr;
    // Reads the row's user data, the name as it was added, rather than its displayed text.
    return row != nullptr ? row->GetUserData() : std::wstring();
}

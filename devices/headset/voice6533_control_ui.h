#pragma once
// CVoice6533ControlUI ("Voice6533ControlUI", page control "Voice6533ControlItem"): the headset's voice
// panel: thirteen equaliser choices (twelve presets and the custom equaliser), ten band sliders, the
// custom equaliser list with its name edit, and the microphone and monitoring switches and levels.
// It keeps no settings of its own: the headset object reads and sets the controls.
//
// UI thread only. Controls are found by name on first use; with one missing an operation does nothing
// and a reader returns -1 (or an empty text).
#include <string>

#include "devices/named_controls.h"
#include "ui/layouts.h"

class CComboUI;

class CVoice6533ControlUI : public CHorizontalLayoutUI {
public:
    static constexpr int kEqTypes = 13;
    static constexpr int kBands = 10;

    CVoice6533ControlUI() : m_controls(*this) {}
    std::wstring GetClass() const override { return L"Voice6533ControlUI"; }

    void SetVoicePanelKind(int typeCode) { m_kind = typeCode; }
    int VoicePanelKind() const { return m_kind; }
    // Enables "custom_eq_option_layout" (the custom list, name edit and buttons).
    void SetCustomEqEnabled(bool on);
    // Selects "6533_eq_option_" + type for 1-13 and clears the others; 0 and other values select none
    // (and the panel remembers 0 for the other values).
    void ShowEqType(int type);
    int EqType() const { return m_eqType; }
    void SetEqSlider(int band, int value);
    int GetEqSlider(int band);
    void SetMicOption(bool on);
    void SetMonitorOption(bool on);
    bool MicOption();
    bool MonitorOption();
    void SetMicSlider(int value);
    int GetMicSlider();
    void SetMonitorSlider(int value);
    int GetMonitorSlider();
    void SetCustomEqName(const std::wstring& text);
    std::wstring GetCustomEqName();
    // The custom list ("custom_eq_name_combo"): one row of height 30 per name, its text the name
    // itself (never a language key).
    void AddCustomEqName(const std::wstring& name);
    int GetCustomEqSelection();
    int GetCustomEqCount();
    // Selects row index (-1 none) without a notification, then empties the name edit.
    void SelectCustomEq(int index);
    void RemoveCustomEq(int index);
    void ClearCustomEqNames();
    std::wstring GetCustomEqNameAt(int index);

private:
    CComboUI* Combo();
    void SetSlider(const std::wstring& name, int value);
    int GetSlider(const std::wstring& name);
    void SetOption(const std::wstring& name, bool on);
    bool Option(const std::wstring& name);

    CNamedControls m_controls;
    int m_kind = 0;
    int m_eqType = 0;
};

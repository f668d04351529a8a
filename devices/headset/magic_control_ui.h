#pragma once
// CMagicControlUI ("MagicControlUI", page control "MagicControlItem"): the headset's voice-changer
// panel: the on/off switch and the four voices. The headset object reads and sets the controls.
//
// UI thread only; a missing control makes an operation do nothing.
#include <string>

#include "devices/named_controls.h"
#include "ui/layouts.h"

class CMagicControlUI : public CHorizontalLayoutUI {
public:
    static constexpr int kVoices = 4;

    CMagicControlUI() : m_controls(*this) {}
    std::wstring GetClass() const override { return L"MagicControlUI"; }

    void SetMagicPanelKind(int typeCode) { m_kind = typeCode; }
    int MagicPanelKind() const { return m_kind; }
    // Selects or clears "magic_enable_option" and enables "magic_option_layout" with it.
    void SetVoiceChangerEnabled(bool on);
    bool IsVoiceChangerEnabled();
    // Selects "magic_option_" + n for 1-4 and clears the others; 0 and other values select none (the
    // panel remembers 0 for the other values).
    void ShowVoice(int voice);
    int Voice() const { return m_voice; }

private:
    CNamedControls m_controls;
    int m_kind = 0;
    int m_voice = 0;
};

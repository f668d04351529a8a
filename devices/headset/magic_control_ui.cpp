/*
 * Reads and sets the voice-changer panel's named controls: the enable switch, which also enables
 * or disables the voice layout, and the voice options. ShowVoice clears every voice option and
 * then selects at most one, remembering its number for Voice().
 */
#include "devices/headset/magic_control_ui.h"

#include "ui/option.h"

void CMagicControlUI::SetVoiceChangerEnabled(bool on) {
    if (auto* option = m_controls.FindAs<COptionUI>(L"magic_enable_option")) {
        option->Selected(on, false);
    }
    if (CControlUI* layout = m_controls.Find(L"magic_option_layout")) {
        layout->SetEnabled(on);
    }
}

bool CMagicControlUI::IsVoiceChangerEnabled() {
    auto* option = m_controls.FindAs<COptionUI>(L"magic_enable_option");
    return option != nullptr && option->IsSelected();
}

void CMagicControlUI::ShowVoice(int voice) {
    for (int v = 1; v <= kVoices; ++v) {
        if (auto* option = m_controls.FindAs<COptionUI>(L"magic_option_" + std::to_wstring(v))) {
            option->Selected(false, false);
        }
    }
    // A voice outside 0 to kVoices, for example 5, is remembered as 0, so no option is selected.
    m_voice = voice >= 0 && voice <= kVoices ? voice : 0;
    if (auto* option = m_voice > 0 ? m_controls.FindAs<COptionUI>(L"magic_option_" + std::to_wstring(m_voice))
                                   : nullptr) {
        option->Selected(true, false);
    }
}

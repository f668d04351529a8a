// The headset's audio operations, as the page's controls and px300ctl call them, and the page's
// notifications.
#include <algorithm>

#include "devices/headset/eq_presets.h"
#include "devices/headset/hs6533_device.h"
#include "devices/headset/magic_control_ui.h"
#include "devices/headset/voice6533_control_ui.h"
#include "platform/text.h"
#include "ui/notifications.h"
#include "ui/option.h"
#include "ui/progress.h"

namespace {
// Upper bound for the microphone and monitoring levels; SetLevel clamps every requested level into
// 0 to this value.
constexpr int kTopAudioLevel = 100;

// The number after a control name's prefix, or -1.
int IndexAfter(const std::wstring& name, std::wstring_view prefix) {
    // Gives -1 when the name is no longer than the prefix, does not start with it, or has more
    // than three characters after it, so a result never exceeds 999. For example, "magic_option_3"
    // gives 3, while "magic_option_" and "magic_option_x" give -1.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.size() - prefix.size() > 3) {
        return -1;
    }
    int value = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < L'0' || name[i] > L'9') {
            return -1;
        }
        value = value * 10 + (name[i] - L'0');
    }
    return value;
}

// A sender that is not an option counts as not selected.
bool IsSelected(CControlUI* control) {
    auto* option = dynamic_cast<COptionUI*>(control);
    return option != nullptr && option->IsSelected();
}

// A sender that is not a slider reads as 0.
int ValueOf(CControlUI* control) {
    auto* slider = dynamic_cast<CProgressUI*>(control);
    return slider != nullptr ? slider->GetValue() : 0;
}
}  // namespace

// --- voice changer ---

void CZanithHS6533Device::SetVoiceChanger(bool on) {
    // The panel switch is updated first. The setting is stored whether or not an audio object
    // exists to take the write.
    if (m_magicPanel != nullptr) {
        m_magicPanel->SetVoiceChangerEnabled(on);
    }
    if (m_audio) {
        m_audio->WriteVoiceChanger(on);
    }
    m_state.settings.magicEnable = on ? 1 : 0;
    Store();
}

void CZanithHS6533Device::SelectVoice(int voice) {
    // Only voices 1 to kVoices are accepted; 0 or 5 changes nothing.
    if (voice < 1 || voice > CMagicControlUI::kVoices) {
        return;
    }
    if (m_audio) {
        m_audio->WriteVoice(voice);
    }
    m_state.settings.magicType = voice;
    if (m_magicPanel != nullptr) {
        m_magicPanel->ShowVoice(voice);
    }
    Store();
}

// --- microphone and monitoring ---

// The microphone and its monitoring: the same steps with their own properties, fields and controls.
struct CZanithHS6533Device::AudioInput {
    // Each field points into the state, the settings, the audio object or the voice panel, so
    // kMicrophone and kMonitor can drive the same SetMuted and SetLevel steps.
    int32_t HeadsetAudioState::*muted;
    int32_t HeadsetSystemSettings::*select;
    int32_t HeadsetSystemSettings::*value;
    bool (CHeadsetAudio::*writeMute)(int32_t);
    bool (CHeadsetAudio::*writeLevel)(int32_t);
    void (CVoice6533ControlUI::*showOption)(bool);
    void (CVoice6533ControlUI::*showLevel)(int);
};

namespace {
const CZanithHS6533Device::AudioInput kMicrophone{
    &HeadsetAudioState::micMuted,       &HeadsetSystemSettings::micInSelect,
    &HeadsetSystemSettings::micInValue, &CHeadsetAudio::WriteMicMute,
    &CHeadsetAudio::WriteMicLevel,      &CVoice6533ControlUI::SetMicOption,
    &CVoice6533ControlUI::SetMicSlider};
const CZanithHS6533Device::AudioInput kMonitor{
    &HeadsetAudioState::monitorMuted,        &HeadsetSystemSettings::micMonitorSelect,
    &HeadsetSystemSettings::micMonitorValue, &CHeadsetAudio::WriteMonitorMute,
    &CHeadsetAudio::WriteMonitorLevel,       &CVoice6533ControlUI::SetMonitorOption,
    &CVoice6533ControlUI::SetMonitorSlider};
}  // namespace

// The in-memory mute flag and the panel switch change before the write. If the audio write fails,
// they show the request while the select field and the stored settings stay as they were. The
// switch is shown as !muted because selected means the input is on.
bool CZanithHS6533Device::SetMuted(const AudioInput& input, bool muted) {
    m_state.*input.muted = muted ? 1 : 0;
    if (m_voicePanel != nullptr) {
        (m_voicePanel->*input.showOption)(!muted);
    }
    if (!m_audio || !((*m_audio).*input.writeMute)(m_state.*input.muted)) {
        return false;
    }
    // The select field is the inverse of the mute: muted stores 0, unmuted stores 1.
    m_state.settings.*input.select = muted ? 0 : 1;
    Store();
    return true;
}

bool CZanithHS6533Device::SetLevel(const AudioInput& input, int level) {
    // For example, 150 becomes 100 and -5 becomes 0.
    const int kept = std::clamp(level, 0, kTopAudioLevel);
    // Unlike SetMuted, nothing changes until the audio object accepts the level.
    if (!m_audio || !((*m_audio).*input.writeLevel)(kept)) {
        return false;
    }
    m_state.settings.*input.value = kept;
    if (m_voicePanel != nullptr) {
        (m_voicePanel->*input.showLevel)(kept);
    }
    Store();
    return true;
}

bool CZanithHS6533Device::SetMicMuted(bool muted) {
    return SetMuted(kMicrophone, muted);
}

bool CZanithHS6533Device::SetMicLevel(int level) {
    return SetLevel(kMicrophone, level);
}

bool CZanithHS6533Device::SetMonitorMuted(bool muted) {
    return SetMuted(kMonitor, muted);
}

bool CZanithHS6533Device::SetMonitorLevel(int level) {
    return SetLevel(kMonitor, level);
}

// --- equaliser ---

void CZanithHS6533Device::SelectEqType(int type) {
    // The custom type reapplies the remembered custom entry. Every other type loads the preset's
    // gains.
    CHs6533Profiledata* profile = HeadsetProfile();
    if (type == kCustomEqType) {
        m_state.settings.eqType = kCustomEqType;
        if (m_voicePanel != nullptr) {
            m_voicePanel->ShowEqType(kCustomEqType);
            m_voicePanel->SetCustomEqEnabled(true);
        }
        // If no custom entry is selected (-1), ApplyCustomEq returns early, so the bands stay as
        // they were, but the profile is still saved.
        ApplyCustomEq(m_customSelection);
        SaveProfile();
        return;
    }
    const EqBands* gains = EqPresetGains(type);
    // A type with no preset gains leaves the state, the panel and the profile unchanged.
    if (gains == nullptr) {
        return;
    }
    if (m_audio) {
        m_audio->WriteEqualiser(*gains);
    }
    m_eq = *gains;
    ShowBands(*gains);
    m_state.settings.eqType = type;
    if (m_voicePanel != nullptr) {
        m_voicePanel->ShowEqType(type);
        m_voicePanel->SetCustomEqEnabled(false);
    }
    // Without a profile, the new type and gains exist in memory only.
    if (profile != nullptr) {
        profile->WriteHeadsetSystem(m_state.settings);
        profile->WriteEqPreset(type, *gains);  // the row always mirrors the preset once chosen
        SaveProfile();
    }
}

void CZanithHS6533Device::SetEqBand(int band, int gain) {
    if (band < 0 || band >= static_cast<int>(kEqBandCount)) {
        return;
    }
    // The first band edit on a preset switches to the custom type with no entry selected. Until a
    // name is saved, SaveCustomEq with an empty name then returns -1.
    if (m_state.settings.eqType != kCustomEqType) {
        // In memory only: the file keeps the preset until something is stored.
        m_state.settings.eqType = kCustomEqType;
        ChooseCustomEq(-1);
        if (m_voicePanel != nullptr) {
            m_voicePanel->ShowEqType(kCustomEqType);
            m_voicePanel->SetCustomEqEnabled(true);
        }
    }
    // m_shown holds the gains on the sliders and sent to the audio; m_eq keeps the last applied or
    // saved set. Neither is stored here.
    m_shown[static_cast<size_t>(band)] = gain;
    if (m_voicePanel != nullptr) {
        m_voicePanel->SetEqSlider(band, gain);
    }
    if (m_audio) {
        m_audio->WriteEqBand(static_cast<size_t>(band), gain);
    }
}

// Records the selection and selects the matching combo row, which also empties the name edit.
void CZanithHS6533Device::ChooseCustomEq(int index) {
    m_customSelection = index;
    if (m_voicePanel != nullptr) {
        m_voicePanel->SelectCustomEq(index);
    }
}

void CZanithHS6533Device::ApplyCustomEq(int index) {
    CHs6533Profiledata* profile = HeadsetProfile();
    // An index of -1 (no combo row selected), an index past the names, or a missing profile
    // changes nothing.
    if (index < 0 || index >= static_cast<int>(m_names.size()) || profile == nullptr) {
        return;
    }
    // The bands come from the profile row for that index, not from the panel.
    m_eq = EqBandsOfRow(profile->ReadCustomEq(index));
    if (m_audio) {
        m_audio->WriteEqualiser(m_eq);
    }
    ShowBands(m_eq);
    m_customSelection = index;
    m_state.settings.customEqSelectIndex = index;
    Store();
}

// Returns -1 when nothing can be saved, 0 when the name already exists, and 1 when saved. An empty
// name overwrites the selected entry with the shown bands; any other name appends a new entry.
int CZanithHS6533Device::SaveCustomEq(const std::wstring& name) {
    CHs6533Profiledata* profile = HeadsetProfile();
    if (profile == nullptr) {
        return -1;
    }
    if (name.empty()) {
        if (m_customSelection < 0) {
            return -1;
        }
        m_eq = m_shown;
        m_state.settings.customEqSelectIndex = m_customSelection;
        profile->WriteHeadsetSystem(m_state.settings);
        profile->WriteCustomEq(m_customSelection, m_eq);
        SaveProfile();
        return 1;
    }
    if (static_cast<int>(m_names.size()) >= kMaxCustomEqs) {
        return -1;
    }
    // Names are compared without case, so "Bass" and "bass" clash. The user is told, and the list
    // stays unchanged.
    if (std::any_of(m_names.begin(), m_names.end(),
                    [&](const std::wstring& n) { return EqualsNoCase(n, name); })) {
        TellUser(L"message_text_5", true);
        return 0;
    }
    m_names.push_back(name);
    if (m_voicePanel != nullptr) {
        m_voicePanel->AddCustomEqName(name);
    }
    m_eq = m_shown;
    // The new entry is the last one; with two names already present, it gets index 2.
    const int index = static_cast<int>(m_names.size()) - 1;
    m_state.settings.customEqSelectIndex = index;
    ChooseCustomEq(index);
    profile->WriteHeadsetSystem(m_state.settings);
    profile->WriteCustomEq(index, m_eq);
    profile->WriteCustomEqNames(m_names);
    SaveProfile();
    return 1;
}

// Called with m_customSelection, so when no entry is selected (-1) nothing happens.
void CZanithHS6533Device::DeleteCustomEq(int index) {
    CHs6533Profiledata* profile = HeadsetProfile();
    if (index < 0 || index >= static_cast<int>(m_names.size()) || profile == nullptr) {
        return;
    }
    // The name is erased before the names are written, so the profile receives the shortened list.
    m_names.erase(m_names.begin() + index);
    profile->RemoveCustomEq(index);  // the rows move up with the names
    profile->WriteCustomEqNames(m_names);
    if (m_voicePanel != nullptr) {
        m_voicePanel->RemoveCustomEq(index);
    }
    // While names remain, the first entry becomes the selection and its bands are loaded. The
    // equaliser type is left as it was.
    if (!m_names.empty()) {
        ChooseCustomEq(0);
        m_state.settings.customEqSelectIndex = 0;
        profile->WriteHeadsetSystem(m_state.settings);
        m_eq = EqBandsOfRow(profile->ReadCustomEq(0));
    } else {
        // With no names left, the page falls back to type 1. Its gains come from the profile row
        // that SelectEqType writes whenever that preset is chosen.
        m_state.settings.eqType = 1;
        m_state.settings.customEqSelectIndex = 0;
        m_customSelection = -1;
        profile->WriteHeadsetSystem(m_state.settings);
        m_eq = EqBandsOfRow(profile->ReadEqPreset(1));
        if (m_voicePanel != nullptr) {
            m_voicePanel->ShowEqType(1);
            m_voicePanel->SetCustomEqEnabled(false);
        }
    }
    ShowBands(m_eq);
    SaveProfile();
}

// --- the page ---

void CZanithHS6533Device::OnPageNotify(TNotifyUI& msg) {
    const std::wstring& name = msg.pSender->GetName();
    const std::wstring& type = msg.sType;
    // Both the final value change and the live one during a drag count as a move.
    const bool moved = type == kNotifyValueChanged || type == kNotifyMoveValueChanged;
    if (type == kNotifySelectChanged) {
        const bool selected = IsSelected(msg.pSender);
        if (name == L"magic_enable_option") {
            SetVoiceChanger(selected);
        } else if (name == L"6533_MicIn_option") {
            // A selected switch means the input is on, so the mute is the inverse of the
            // selection.
            SetMicMuted(!selected);
        } else if (name == L"6533_MicMoniter_option") {
            SetMonitorMuted(!selected);
        } else if (const int voice = IndexAfter(name, L"magic_option_"); voice >= 0 && selected) {
            SelectVoice(voice);
        } else if (const int eq = IndexAfter(name, L"6533_eq_option_"); eq >= 0 && selected) {
            SelectEqType(eq);
        }
    } else if (moved && name == L"6533_MicIn_slider") {
        SetMicLevel(ValueOf(msg.pSender));
    } else if (moved && name == L"6533_MicMoniter_slider") {
        SetMonitorLevel(ValueOf(msg.pSender));
    } else if (const int band = IndexAfter(name, L"6533_eq_hz_slider_"); moved && band >= 0) {
        SetEqBand(band, ValueOf(msg.pSender));
    } else if (type == kNotifyItemSelect && name == L"custom_eq_name_combo" && m_voicePanel != nullptr) {
        // When no row is selected the combo gives -1, which ApplyCustomEq ignores.
        ApplyCustomEq(m_voicePanel->GetCustomEqSelection());
    } else if (type == kNotifyClick && name == L"hs_EQ_btn_save" && m_voicePanel != nullptr) {
        // An empty name edit overwrites the selected entry instead of adding one.
        SaveCustomEq(m_voicePanel->GetCustomEqName());
    } else if (type == kNotifyClick && name == L"hs_EQ_btn_delete") {
        DeleteCustomEq(m_customSelection);
    }
}

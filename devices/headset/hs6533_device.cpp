// The headset object: its profile, the audio start-up and state, the page it shows and its live
// lights.
#include "devices/headset/hs6533_device.h"

#include "devices/headset/eq_presets.h"
#include "devices/headset/headset_light_reports.h"
#include "devices/headset/magic_control_ui.h"
#include "devices/headset/voice6533_control_ui.h"
#include "devices/light_control_ui.h"

// The frame sender hands every submitted frame to SendLightReports.
CZanithHS6533Device::CZanithHS6533Device()
    : m_reportSender([this](const std::vector<uint8_t>& frame) { return SendLightReports(frame); }) {}

// Dropping the audio object and the started flag makes the next StartAudio build a new
// CHeadsetAudio on this library.
void CZanithHS6533Device::SetAudioLibrary(IAudioLibrary* library) {
    m_library = library;
    m_audio.reset();
    m_audioStarted = false;
}

CHs6533Profiledata* CZanithHS6533Device::HeadsetProfile() {
    // Null when no profile is loaded.
    return HasProfile() ? static_cast<CHs6533Profiledata*>(&Profile()) : nullptr;
}

void CZanithHS6533Device::TellUser(const std::wstring& text, bool textIsKey) {
    // With no host the message is dropped.
    if (IDeviceHost* host = Host()) {
        host->ShowMessage(text, textIsKey);
    }
}

void CZanithHS6533Device::StartAudio() {
    if (m_audioStarted) {
        return;
    }
    // The flag is set before InitAudio, so a failed start-up is not retried. The audio object
    // exists even with a null library; its reads and writes then fail.
    m_audioStarted = true;
    m_audio = std::make_unique<CHeadsetAudio>(m_library,
                                              [this](const std::wstring& text) { TellUser(text, false); });
    m_endpointsChosen = m_audio->InitAudio();
    // The state is read only when InitAudio reported chosen endpoints.
    if (m_endpointsChosen) {
        ReadAudioState();
    }
}

void CZanithHS6533Device::BindLayout() {
    BindDeviceLayout();
    StartAudio();
}

void CZanithHS6533Device::BindDeviceLayout() {
    CZanithLightBlockDevice::BindDeviceLayout();
    // A missing control, or one of another type, leaves the pointer null. Every later use checks
    // it.
    m_magicPanel = dynamic_cast<CMagicControlUI*>(FindSubControl(L"MagicControlItem"));
    m_voicePanel = dynamic_cast<CVoice6533ControlUI*>(FindSubControl(L"Voice6533ControlItem"));
    if (m_magicPanel != nullptr) {
        m_magicPanel->SetMagicPanelKind(TypeCode());
    }
    if (m_voicePanel != nullptr) {
        m_voicePanel->SetVoicePanelKind(TypeCode());
    }
}

void CZanithHS6533Device::ReadAllFromDevice() {
    StartAudio();  // an object built without a page starts its audio on first contact
    // LoadProfiles replaces the settings with the profile's values, so ReadAudioState must come
    // after it. Otherwise the library's values would be overwritten before they are shown.
    LoadProfiles();
    ReadAudioState();
    ShowSettings();
    // The light block's own bytes are read once, so a later write does not overwrite them with zeros.
    PostExchange([this](CCommandLink& link) { ReadBlock(link); });
    StartLightThread();
}

void CZanithHS6533Device::ReadAudioState() {
    if (m_audio) {
        m_audio->ReadAudioState(m_state);
    }
}

int CZanithHS6533Device::LoadProfiles() {
    // When the base class loads nothing, the headset values are left untouched.
    if (CZanithLightBlockDevice::LoadProfiles() == 0) {
        return 0;
    }
    CHs6533Profiledata* profile = HeadsetProfile();
    m_state.settings = profile->ReadHeadsetSystem();
    const HeadsetSystemSettings& s = m_state.settings;
    // EqBandsOfRow fills a short row with zeros and cuts a long one to the band count.
    m_eq = EqBandsOfRow(s.eqType == kCustomEqType ? profile->ReadCustomEq(s.customEqSelectIndex)
                                                  : profile->ReadEqPreset(s.eqType));
    m_shown = m_eq;
    m_names = profile->ReadCustomEqNames();
    // A saved index outside the names read, such as 5 with three names, selects nothing (-1).
    const bool chosen =
        s.customEqSelectIndex >= 0 && s.customEqSelectIndex < static_cast<int>(m_names.size());
    m_customSelection = chosen ? s.customEqSelectIndex : -1;
    return 1;
}

void CZanithHS6533Device::ShowSettings() {
    CZanithLightBlockDevice::ShowSettings();
    const HeadsetSystemSettings& s = m_state.settings;
    if (m_magicPanel != nullptr) {
        m_magicPanel->SetVoiceChangerEnabled(s.magicEnable != 0);
        m_magicPanel->ShowVoice(s.magicType);
    }
    if (m_voicePanel == nullptr) {
        return;
    }
    m_voicePanel->SetMicOption(s.micInSelect != 0);
    m_voicePanel->SetMicSlider(s.micInValue);
    m_voicePanel->SetMonitorOption(s.micMonitorSelect != 0);
    m_voicePanel->SetMonitorSlider(s.micMonitorValue);
    m_voicePanel->ShowEqType(s.eqType);
    // The name list is rebuilt from empty, so repeated calls add no duplicates.
    m_voicePanel->ClearCustomEqNames();
    for (const std::wstring& name : m_names) {
        m_voicePanel->AddCustomEqName(name);
    }
    m_voicePanel->SelectCustomEq(m_customSelection);
    m_voicePanel->SetCustomEqEnabled(s.eqType == kCustomEqType);
    ShowBands(m_shown);
}

void CZanithHS6533Device::ShowBands(const EqBands& bands) {
    // The shown bands are kept even without a page, so later saves use them.
    m_shown = bands;
    if (m_voicePanel != nullptr) {
        for (size_t i = 0; i < bands.size(); ++i) {
            m_voicePanel->SetEqSlider(static_cast<int>(i), bands[i]);
        }
    }
}

void CZanithHS6533Device::Store() {
    // With no profile nothing is written or saved.
    if (CHs6533Profiledata* profile = HeadsetProfile()) {
        profile->WriteHeadsetSystem(m_state.settings);
        SaveProfile();
    }
}

// --- live lights ---

void CZanithHS6533Device::HandFrame(std::vector<uint8_t> frame) {
    // Frames are dropped while the headset is wireless or the link is closed.
    if (!IsWireless() && Link().IsOpen()) {
        m_reportSender.Submit(std::move(frame));
    }
}

// Returns LINK_OK whatever the individual writes return.
int CZanithHS6533Device::SendLightReports(const std::vector<uint8_t>& frame) {
    // Each report stands alone: a failed one does not hold back the rest of the frame.
    for (const HeadsetLightReport& report : EncodeHeadsetLightReports(frame)) {
        Link().WriteOutputReport(report.data(), static_cast<uint32_t>(report.size()));
    }
    return LINK_OK;
}

#include "devices/kind_device.h"

CZanithKindDevice::CZanithKindDevice() = default;

CZanithKindDevice::~CZanithKindDevice() = default;

std::unique_ptr<CBasicProfiledata> CZanithKindDevice::MakeProfile() const {
    return std::make_unique<CBasicProfiledata>();
}

void CZanithKindDevice::BindDeviceLayout() {
    CZanithUSBDevice::BindLayout();
    BindPageControls();
}

void CZanithKindDevice::ReadAllFromDevice() {
    LoadProfiles();
    FirstContact();
}

void CZanithKindDevice::SetProfileFiles() {
    if (!m_profile) {
        m_profile = MakeProfile();
    }
    const std::wstring folder = ProfileFolder();
    m_profile->SetDefaultPath(DefaultProfileFile());
    m_profile->SetProfilePath(folder + ProfileName() + L".Json");
    m_profile->SetLightConfigPath(folder + LightingLayout() + L".config");
}

int CZanithKindDevice::LoadProfiles() {
    const std::wstring file = CurrentProfileFile();
    if (file.empty()) {
        return 0;
    }
    SetProfileFiles();
    m_profile->LoadDocument(file);
    return LoadProfileState();
}

int CZanithKindDevice::LoadProfileState() {
    if (!m_profile) {
        return 0;
    }
    uint32_t words[4];
    LightWordsOf(m_profile->ReadLightInfo(), words);
    CZanithUSBDevice::SetLightSettings(words[0], words[1], words[2], words[3]);
    return 1;
}

void CZanithKindDevice::SaveProfile() {
    if (m_profile) {
        m_profile->SaveDocument();
    }
}

void CZanithKindDevice::SetLightSettings(uint32_t effect, uint32_t colour, uint32_t extra1, uint32_t extra2) {
    CZanithUSBDevice::SetLightSettings(effect, colour, extra1, extra2);
    if (m_profile) {
        m_profile->WriteLightInfo(CurrentLightParams());
    }
}

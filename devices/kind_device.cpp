#include "devices/kind_device.h"

#include "config/json_file.h"
#include "config/user_effects.h"

namespace {
constexpr const wchar_t* kDefaultLightFile = L"default_light.json";
}  // namespace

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
    ShowSettings();
    FirstContact();
}

void CZanithKindDevice::ShowSettings() {
    LoadDefaults();
    ShowLightState();
}

void CZanithKindDevice::SetProfileFiles() {
    if (!m_profile) {
        m_profile = MakeProfile();
    }
    const std::wstring folder = ProfileFolder();
    m_profile->SetDefaultPath(DefaultProfileFile());
    m_profile->SetProfilePath(folder + ProfileName() + L".Json");
    m_profile->SetLightConfigPath(LightConfigFile());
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

std::wstring CZanithKindDevice::LightConfigFile() const {
    return ProfileFolder() + LightingLayout() + L".config";
}

int CZanithKindDevice::LoadProfileState() {
    if (!m_profile) {
        return 0;
    }
    const LightInfoRecord before = CurrentLightParams();
    const LightInfoRecord light = m_profile->HasLightInfo() ? m_profile->ReadLightInfo() : before;
    if (light.mode != before.mode) {
        ClearKeyEffects();
        SetRingFlag(0, true);
    }
    uint32_t words[4];
    LightWordsOf(light, words);
    CZanithUSBDevice::SetLightSettings(words[0], words[1], words[2], words[3]);
    SetLedEntries(m_profile->ReadLightZones());
    m_profile->LoadLightConfig(LightConfigFile());
    const int entry = light.mode - FirstUserEffectMode();
    SetUserEffectSteps(entry >= 0 ? m_profile->ReadEffectSteps(GetDefaultsIndex(), entry) : std::vector<EffectStep>{});
    return 1;
}

void CZanithKindDevice::LoadDefaults() {
    Json::Value lights = LoadJsonFile(ProfileFolder() + kDefaultLightFile);
    if (lights.isNull()) {
        lights = LoadJsonFile(DefaultDataFolder() + kDefaultLightFile);
    }
    const int index = GetDefaultsIndex();
    std::vector<std::wstring> names;
    for (const UserEffectEntry& effect : ReadUserEffects(LoadJsonFile(LightConfigFile()), index)) {
        names.push_back(effect.name);
    }
    // The built-in modes are the ones the light thread renders; user effects follow them.
    SetLightLists(FitBuiltInLightModes(ReadBuiltInLightModes(lights, index), static_cast<size_t>(FirstUserEffectMode())),
                  ReadAreaLightNames(lights, index), std::move(names));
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

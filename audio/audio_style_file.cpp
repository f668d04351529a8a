/*
 * Keeps the user's style file in step with the held "Device" member. Load and Reset fill m_device,
 * from the user file or by seeding from the factory file, then parse it. Store puts a style set
 * into m_device and writes it back. Each write reads the user file again and replaces only its
 * "Device" member.
 */
#include "audio/audio_style_file.h"

#include "config/app_data_folder.h"
#include "config/json_access.h"
#include "config/json_file.h"
#include "platform/debug.h"

namespace {
constexpr const wchar_t* kFileName = L"AudioFile.json";
constexpr const char* kDevice = "Device";
}  // namespace

std::wstring UserAudioStyleFile() {
    return AppDataFolder() + kFileName;
}

std::wstring FactoryAudioStyleFile() {
    return DefaultDataFolder() + kFileName;
}

CAudioStyleFile::CAudioStyleFile(std::wstring userPath, std::wstring factoryPath)
    : m_userPath(std::move(userPath)), m_factoryPath(std::move(factoryPath)) {}

AudioStyleSet CAudioStyleFile::Load() {
    m_device = MemberOf(LoadJsonFile(m_userPath), kDevice);
    if (m_device.isNull()) {
        m_device = SeedFromFactory();
    }
    return ParseAudioStyles(m_device);
}

AudioStyleSet CAudioStyleFile::Reset() {
    m_device = SeedFromFactory();
    return ParseAudioStyles(m_device);
}

bool CAudioStyleFile::Store(const AudioStyleSet& styles) {
    if (!m_device.isObject()) {
        // The held member is null when neither file gave one. A fresh object lets the style
        // section be set on it.
        m_device = Json::Value(Json::objectValue);
    }
    m_device["AudioLightInfo"] = AudioStylesJson(styles);
    return WriteDevice();
}

Json::Value CAudioStyleFile::SeedFromFactory() {
    const Json::Value device = MemberOf(LoadJsonFile(m_factoryPath), kDevice);
    if (device.isNull()) {
        // Writing nothing keeps whatever else the user's file holds; the next start tries again.
        DebugLine(L"audio styles: no factory style set in " + m_factoryPath);
        return device;
    }
    // The member is held before WriteDevice, which writes m_device rather than the local copy. The
    // write's result is not checked, so the factory set is returned even when seeding could not be
    // written.
    m_device = device;
    WriteDevice();
    return device;
}

bool CAudioStyleFile::WriteDevice() {
    std::optional<Json::Value> root = LoadRootForUpdate(m_userPath);
    if (!root) {
        return false;
    }
    (*root)[kDevice] = m_device;
    return WriteJsonFile(m_userPath, *root) == 1;
}

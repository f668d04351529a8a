#include "config/basic_profiledata.h"

#include <optional>

#include "config/file_names.h"
#include "config/json_access.h"
#include "config/json_file.h"
#include "config/record_layouts.h"
#include "config/user_effects.h"
#include "platform/debug.h"

namespace {
std::vector<KeyEntry> ReadKeyList(const Json::Value& document) {
    const Json::Value& list = MemberOf(document, "KeyList");
    std::vector<KeyEntry> entries;
    if (!list.isArray()) {
        return entries;
    }
    entries.reserve(list.size());
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const auto position = static_cast<uint16_t>(i);
        entries.push_back({UnpackAssignment(position, JsonInt(MemberOf(list[i], "Assignment"))),
                           UnpackAssignment(position, JsonInt(MemberOf(list[i], "DefaultAssignment")))});
    }
    return entries;
}

void WriteKeyList(Json::Value& document, const std::vector<KeyEntry>& entries) {
    Json::Value& list = ObjectMember(document, "KeyList");
    for (size_t i = 0; i < entries.size(); ++i) {
        ObjectMember(ArrayElement(list, static_cast<int64_t>(i)), "Assignment") =
            PackAssignment(entries[i].current);
    }
}
}  // namespace

CBasicProfiledata::CBasicProfiledata(CFileAccess& files) : m_files(&files) {}

void CBasicProfiledata::SetProfilePath(const std::wstring& path) {
    if (!path.empty()) {
        m_profilePath = path;
    }
}

void CBasicProfiledata::SetDefaultPath(const std::wstring& path) {
    if (!path.empty()) {
        m_defaultPath = path;
    }
}

void CBasicProfiledata::SetDeviceIndex(int32_t index) {
    if (CheckDocumentIndex(index, L"device index")) {
        m_deviceIndex = index;
    }
}

Json::Value CBasicProfiledata::LoadEntry(const std::wstring& path) {
    Json::Value entry = ElementOf(MemberOf(LoadJsonFile(path, *m_files), "Device"), m_deviceIndex);
    if (entry.isNull()) {
        entry = ElementOf(MemberOf(LoadJsonFile(m_defaultPath, *m_files), "Device"), m_deviceIndex);
        CBasicProfiledata::StoreDeviceEntry(entry, path);
    }
    return entry;
}

Json::Value CBasicProfiledata::LoadDocument(const std::wstring& path) {
    m_document = LoadEntry(path);
    return m_document;
}

Json::Value CBasicProfiledata::LoadSecondaryDocument(const std::wstring& path) {
    m_secondary = LoadEntry(path);
    return m_secondary;
}

Json::Value CBasicProfiledata::LoadLightConfig(const std::wstring& path) {
    m_lightConfig = LoadJsonFile(path, *m_files);
    m_effectFolder = FolderOf(path);
    return m_lightConfig;
}

int CBasicProfiledata::SaveDocument() {
    return StoreDeviceEntry(m_document, m_profilePath);
}

int CBasicProfiledata::StoreDeviceEntry(const Json::Value& document, const std::wstring& path) {
    std::optional<Json::Value> root = LoadRootForUpdate(path, *m_files);
    if (!root) {
        return 0;
    }
    ArrayElement(ObjectMember(*root, "Device"), m_deviceIndex) = document;
    return WriteJsonFile(path, *root, *m_files);
}

int CBasicProfiledata::SaveSecondaryTo(const std::wstring& path) {
    return StoreDeviceEntry(m_secondary, path);
}

int CBasicProfiledata::WriteWholeFile(const Json::Value& value, const std::wstring& path) {
    return WriteJsonFile(path, value, *m_files);
}

LightInfoRecord CBasicProfiledata::ReadLightInfo() {
    m_lightInfo = ReadRecord(m_document, LightInfoLayout());
    return m_lightInfo;
}

void CBasicProfiledata::WriteLightInfo(const LightInfoRecord& record) {
    m_lightInfo = record;
    ReplaceRecordSections(m_document, LightInfoLayout(), record);
}

AudioLightRecord CBasicProfiledata::ReadAudioLight() {
    m_audioLight = ReadRecord(m_document, AudioLightLayout());
    return m_audioLight;
}

void CBasicProfiledata::WriteAudioLight(const AudioLightRecord& record) {
    m_audioLight = record;
    ReplaceRecordSections(m_document, AudioLightLayout(), record);
}

std::vector<LightZoneEntry> CBasicProfiledata::ReadLightZones() {
    m_lightZones.clear();
    const Json::Value& list = MemberOf(m_document, "LightList");
    if (list.isArray()) {
        m_lightZones.resize(list.size());
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            if (!list[i].isNull()) {
                ReadFields(list[i], LightZoneFields(), m_lightZones[i]);
                m_lightZones[i].present = 1;
            }
        }
    }
    return m_lightZones;
}

std::vector<EffectStep> CBasicProfiledata::ReadEffectSteps() {
    return ReadEffectSteps(m_deviceIndex, m_lightInfo.mode);
}

bool CBasicProfiledata::HasLightInfo() const {
    return MemberOf(m_document, "LightInfo").isObject();
}

std::vector<EffectStep> CBasicProfiledata::ReadEffectSteps(int list, int entry) {
    m_effectSteps.clear();
    const Json::Value& descriptor = ElementOf(ElementOf(MemberOf(m_lightConfig, "LightInfo"), list), entry);
    const std::wstring guid = JsonText(MemberOf(descriptor, "Guid"));
    const std::wstring file = EffectStepFile(m_effectFolder, guid);
    if (file.empty()) {
        if (!guid.empty()) {
            DebugLine(L"profile: light effect name \"" + guid + L"\" is not a plain file name; ignored");
        }
        return m_effectSteps;
    }
    m_effectSteps = ReadEffectStepList(LoadJsonFile(file, *m_files));
    return m_effectSteps;
}

std::vector<KeyEntry> CBasicProfiledata::ReadKeyAssignments() {
    m_keyAssignments = ReadKeyList(m_document);
    return m_keyAssignments;
}

void CBasicProfiledata::WriteKeyAssignments(const std::vector<KeyEntry>& entries) {
    m_keyAssignments = entries;
    WriteKeyList(m_document, entries);
}

std::vector<KeyEntry> CBasicProfiledata::ReadSecondaryKeyAssignments() {
    m_secondaryKeyAssignments = ReadKeyList(m_secondary);
    return m_secondaryKeyAssignments;
}

void CBasicProfiledata::WriteSecondaryKeyAssignments(const std::vector<KeyEntry>& entries) {
    m_secondaryKeyAssignments = entries;
    WriteKeyList(m_secondary, entries);
}

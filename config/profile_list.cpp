#include "config/profile_list.h"

#include "config/file_names.h"
#include "config/json_access.h"
#include "config/json_file.h"
#include "platform/text.h"

CProfileList::CProfileList(std::wstring folder, std::wstring defaultProfile)
    : m_folder(std::move(folder)), m_defaultProfile(std::move(defaultProfile)) {}

bool CProfileList::Load() {
    m_list = LoadJsonFile(m_folder + kFileName);
    if (Count() > 0) {
        return true;
    }
    return Create();
}

bool CProfileList::Create() {
    // A list file that is there but cannot be read is left alone; content that is no JSON object is
    // kept beside it.
    std::optional<Json::Value> root = LoadRootForUpdate(m_folder + kFileName);
    if (!root) {
        return false;
    }
    m_list = std::move(*root);
    Json::Value entry(Json::objectValue);
    const std::string uuid = MakeTimeStampName();
    entry["profilename"] = "profile1";
    entry["profileUUID"] = uuid;
    entry["profileislink"] = 0;
    entry["profilelinkmame"] = "";
    Json::Value& list = ObjectMember(m_list, "profilelist");
    list = Json::Value(Json::arrayValue);
    list.append(std::move(entry));
    m_list["profileselect"] = 0;
    if (WriteJsonFile(m_folder + kFileName, m_list) != 1) {
        return false;
    }
    Json::Value profile = LoadJsonFile(m_defaultProfile);
    if (!profile.isObject()) {
        profile = Json::Value(Json::objectValue);
    }
    profile["profilename"] = "profile1";
    profile["profileUUID"] = uuid;
    return WriteJsonFile(ProfilePathAt(0), profile) == 1;
}

int CProfileList::Count() const {
    const Json::Value& list = MemberOf(m_list, "profilelist");
    return list.isArray() ? static_cast<int>(list.size()) : 0;
}

int CProfileList::Selected() const {
    const int selected = JsonInt(MemberOf(m_list, "profileselect"));
    return selected >= 0 && selected < Count() ? selected : 0;
}

std::wstring CProfileList::UuidAt(int index) const {
    const std::wstring uuid = JsonText(MemberOf(ElementOf(MemberOf(m_list, "profilelist"), index), "profileUUID"));
    return IsPlainFileStem(uuid) ? uuid : std::wstring();
}

std::wstring CProfileList::NameAt(int index) const {
    return JsonText(MemberOf(ElementOf(MemberOf(m_list, "profilelist"), index), "profilename"));
}

std::wstring CProfileList::ProfilePathAt(int index) const {
    const std::wstring uuid = UuidAt(index);
    return uuid.empty() ? std::wstring() : m_folder + uuid + L".Json";
}

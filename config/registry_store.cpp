/*
 * Keeps registry-style keys and values as members of one JSON object in a file. Nothing is cached
 * between calls: each call loads the file afresh through the shared CFileAccess, reads go through
 * KeyOf, and changes load the root, set one member and write the whole document back. A key has to
 * be made with CreateKey before WriteDword can store values under it.
 */
#include "config/registry_store.h"

#include "config/json_access.h"
#include "config/json_file.h"
#include "platform/app_identity.h"
#include "platform/folders.h"

namespace {
// Keys are looked up by their UTF-8 form, the same form CreateKey and WriteDword store them under.
const Json::Value& KeyOf(const Json::Value& root, const std::wstring& key) {
    return MemberOf(root, WideToUtf8(key).c_str());
}
}  // namespace

CRegistryStore::CRegistryStore(std::wstring file, CFileAccess& files) : m_file(std::move(file)), m_files(&files) {}

// Delegates with the default DiskFiles() file access.
CRegistryStore::CRegistryStore() : CRegistryStore(ConfigFolder() + L"/registry.json") {}

std::wstring AppRegistryKey() {
    return std::wstring(L"SOFTWARE\\") + kAppIdentity;
}

bool CRegistryStore::KeyExists(const std::wstring& key) const {
    return KeyOf(LoadJsonFile(m_file, *m_files), key).isObject();
}

bool CRegistryStore::CreateKey(const std::wstring& key) {
    std::optional<Json::Value> root = LoadRootForUpdate(m_file, *m_files);
    if (!root) {
        return false;
    }
    // An existing key is left as it is and the file is not rewritten.
    if (KeyOf(*root, key).isObject()) {
        return true;
    }
    ObjectMember(*root, WideToUtf8(key).c_str()) = Json::Value(Json::objectValue);
    // The folder is made first so that the first key can be written into a settings folder that
    // does not exist yet.
    m_files->CreateFolderOf(m_file);
    // Only a result of 1 counts as written.
    return WriteJsonFile(m_file, *root, *m_files) == 1;
}

std::optional<uint32_t> CRegistryStore::ReadDword(const std::wstring& key, const std::wstring& value) const {
    const Json::Value root = LoadJsonFile(m_file, *m_files);
    const Json::Value& data = MemberOf(KeyOf(root, key), WideToUtf8(value).c_str());
    if (!data.isIntegral()) {
        return std::nullopt;
    }
    // The cast keeps the low 32 bits, so a stored -1 reads as 4294967295.
    return static_cast<uint32_t>(JsonInt(data));
}

std::optional<std::wstring> CRegistryStore::ReadText(const std::wstring& key, const std::wstring& value) const {
    const Json::Value root = LoadJsonFile(m_file, *m_files);
    const Json::Value& data = MemberOf(KeyOf(root, key), WideToUtf8(value).c_str());
    if (data.isString()) {
        return JsonText(data);
    }
    if (data.isIntegral()) {
        // jsoncpp's asString gives an integer in decimal, so 42 reads as "42".
        return Utf8ToWide(data.asString());
    }
    return std::nullopt;
}

bool CRegistryStore::WriteDword(const std::wstring& key, const std::wstring& value, uint32_t data) {
    Json::Value root = LoadJsonFile(m_file, *m_files);
    if (!KeyOf(root, key).isObject()) {
        return false;  // a missing key is not created by a write
    }
    // The key is known to be an object here, so only its one value member is set or replaced.
    ObjectMember(ObjectMember(root, WideToUtf8(key).c_str()), WideToUtf8(value).c_str()) = data;
    return WriteJsonFile(m_file, root, *m_files) == 1;
}

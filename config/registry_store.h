#pragma once
// The per-user settings store that stands in for the registry: keys holding named values (DWORD
// numbers, or strings), kept in registry.json of the settings folder as {"<key>": {"<value>": v}}.
// A key must exist before values can be written to it (opening a missing key fails, as the
// program's keys are made once at first start).
#include <cstdint>
#include <optional>
#include <string>

#include "config/file_access.h"

class CRegistryStore {
public:
    // file: the store's JSON file (default: ConfigFolder() + "/registry.json"), reached through
    // `files`, which must outlive the store.
    explicit CRegistryStore(std::wstring file, CFileAccess& files = DiskFiles());
    CRegistryStore();

    bool KeyExists(const std::wstring& key) const;
    // Creates the key when missing (and the store's folder); true when it exists afterwards. A store
    // that holds no JSON object starts afresh (its old content kept as registry.json.bad); one that
    // exists but cannot be read is left alone (false).
    bool CreateKey(const std::wstring& key);
    // nullopt when the key or the value is missing, or the value is no whole number; a whole number
    // keeps its low 32 bits.
    std::optional<uint32_t> ReadDword(const std::wstring& key, const std::wstring& value) const;
    // A value of any type as text: a string as it is, a whole number in decimal; nullopt when the key
    // or the value is missing or the value is neither.
    std::optional<std::wstring> ReadText(const std::wstring& key, const std::wstring& value) const;
    // False when the key is missing or the store cannot be written.
    bool WriteDword(const std::wstring& key, const std::wstring& value, uint32_t data);

    const std::wstring& File() const { return m_file; }

private:
    std::wstring m_file;
    CFileAccess* m_files;
};

// The program's own key: "SOFTWARE\" + identity.
std::wstring AppRegistryKey();

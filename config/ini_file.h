#pragma once
// A private-profile (INI) file: "[SECTION]" lines and "KEY=value" lines below them, UTF-8 with
// CR LF line ends. Writing a value keeps every other line of the file and replaces the whole file at
// once, so an interruption leaves the old file whole.
#include <optional>
#include <string>
#include <string_view>

#include "config/file_access.h"

// Sets key in section (both compared without regard to ASCII case; both are added when missing).
// Returns 1, or 0 when the file cannot be written, exists but cannot be read, or a name or the value
// holds a line break (it would become lines of its own) or a name is empty or holds '=', '[' or ']'.
int WriteIniString(const std::wstring& path, std::wstring_view section, std::wstring_view key,
                   std::wstring_view value, CFileAccess& files = DiskFiles());
// The value of key in section; nullopt when the file, the section or the key is missing.
std::optional<std::wstring> ReadIniString(const std::wstring& path, std::wstring_view section,
                                          std::wstring_view key, CFileAccess& files = DiskFiles());

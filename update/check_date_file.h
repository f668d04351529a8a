#pragma once
// "updatetime.config": the date of the last update check, {"updatelasttime": {"value": "2024-3-7"}}.
#include <string>

#include "config/file_access.h"

constexpr const wchar_t* kCheckDateFileName = L"updatetime.config";

// Today's local date as "%d-%d-%d" (year, month, day; no leading zeros).
std::wstring TodayDateText();

// The stored date; when the file or its date is missing (or no string), the file is written with
// today's date and that is returned.
std::wstring ReadOrCreateCheckDate(const std::wstring& file, CFileAccess& files = DiskFiles());

// Writes the file with the date (making its folder when missing); false when it cannot be written.
bool WriteCheckDate(const std::wstring& file, const std::wstring& date, CFileAccess& files = DiskFiles());

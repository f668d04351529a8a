#include "update/check_date_file.h"

#include <ctime>

#include "config/json_access.h"
#include "config/json_file.h"

std::wstring TodayDateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_wstring(local.tm_year + 1900) + L"-" + std::to_wstring(local.tm_mon + 1) + L"-" +
           std::to_wstring(local.tm_mday);
}

std::wstring ReadOrCreateCheckDate(const std::wstring& file, CFileAccess& files) {
    const Json::Value root = LoadJsonFile(file, files);
    const Json::Value& stored = MemberOf(MemberOf(root, "updatelasttime"), "value");
    if (stored.isString()) {
        return JsonText(stored);
    }
    const std::wstring today = TodayDateText();
    WriteCheckDate(file, today, files);
    return today;
}

bool WriteCheckDate(const std::wstring& file, const std::wstring& date, CFileAccess& files) {
    Json::Value root(Json::objectValue);
    root["updatelasttime"]["value"] = WideToUtf8(date);
    files.CreateFolderOf(file);
    return WriteJsonFile(file, root, files) == 1;
}

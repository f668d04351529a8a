#pragma once
// The update query against the update server, and the settings it reads: the installed
// application's version and the server's base URL.
#include <cstdint>
#include <span>
#include <string>

#include "update/http_client.h"
#include "update/update_types.h"

class CRegistryStore;

// The reply buffer of one query; a longer reply stops at its size (keeping one zero byte).
constexpr size_t kUpdateReplyBytes = 102400;

// The built-in base URL of the update server; its path ends in "/api/".
constexpr const wchar_t* kDefaultUpdateServer = L"https://update.plemix.com/api/";

// The settings-store key of the application's uninstall entry (value "DisplayVersion").
std::wstring AppUninstallKey();

// The value "DisplayVersion" (text or number) without its dots, read as a decimal number: 1.0.2.3
// gives 1023. 0 when missing.
int32_t GetInstalledAppVersion(const CRegistryStore& store);

// The base URL: the string "UpdateServer" under the program's key when it is an http or https URL
// whose path ends in "/api/" (a company mirror, a test server), else kDefaultUpdateServer.
std::wstring UpdateServerUrl(const CRegistryStore& store);

// Asks the server at baseUrl + "updates" whether a version newer than localVersion exists for the
// product key: resets the client, POSTs the body, and reads the reply (ParseUpdateReply). Blocks up
// to the client's time limits, or until its stop event is set (then status 0, empty name).
UpdateInfo QueryUpdate(CHttpClient& client, const std::wstring& baseUrl, const std::wstring& key,
                       int32_t localVersion, int32_t numberFormat);

#include "update/update_service.h"

#include <vector>

#include "config/registry_store.h"
#include "platform/app_identity.h"
#include "platform/debug.h"
#include "update/update_reply.h"

namespace {
bool StartsWith(const std::wstring& text, std::wstring_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::wstring& text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// An http(s) URL with a host whose path ends in "/api/", without query or fragment.
bool IsServerBase(const std::wstring& url) {
    std::wstring rest;
    if (StartsWith(url, L"https://")) {
        rest = url.substr(8);
    } else if (StartsWith(url, L"http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const size_t slash = rest.find(L'/');
    return slash != 0 && slash != std::wstring::npos && EndsWith(rest, L"/api/") &&
           rest.find_first_of(L"?# \t\r\n") == std::wstring::npos;
}
}  // namespace

std::wstring AppUninstallKey() {
    return std::wstring(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kAppIdentity;
}

int32_t GetInstalledAppVersion(const CRegistryStore& store) {
    const std::optional<std::wstring> text = store.ReadText(AppUninstallKey(), L"DisplayVersion");
    if (!text) {
        return 0;
    }
    std::string digits;
    for (wchar_t c : *text) {
        if (c != L'.') {
            digits += static_cast<char>(c < 0x80 ? c : '?');
        }
    }
    return static_cast<int32_t>(ReadVersionNumber(digits, false));
}

std::wstring UpdateServerUrl(const CRegistryStore& store) {
    const std::optional<std::wstring> url = store.ReadText(AppRegistryKey(), L"UpdateServer");
    if (!url || url->empty()) {
        return kDefaultUpdateServer;
    }
    if (!IsServerBase(*url)) {
        DebugLine(L"update: UpdateServer \"" + *url + L"\" is no http(s) URL ending in /api/; the built-in server is used");
        return kDefaultUpdateServer;
    }
    return *url;
}

UpdateInfo QueryUpdate(CHttpClient& client, const std::wstring& baseUrl, const std::wstring& key,
                       int32_t localVersion, int32_t numberFormat) {
    const bool hex = numberFormat != 0;
    const std::string body = UpdateRequestBody(key, localVersion, hex);
    std::vector<char> reply(kUpdateReplyBytes, '\0');
    client.ResetHttpClient();
    const int received = client.SendHttpRequest(L"POST", baseUrl + L"updates",
                                                {reinterpret_cast<const uint8_t*>(body.data()), body.size()},
                                                reply, false);
    if (received < 0) {
        return {};
    }
    return ParseUpdateReply({reply.data(), reply.size()}, received, localVersion, hex);
}

#include "update/update_reply.h"

#include <json/value.h>

#include <charconv>
#include <cstdio>

#include "config/json_access.h"
#include "config/json_file.h"

namespace {
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// A reply field as text: strings as they are, whole numbers in decimal, anything else empty.
std::wstring FieldText(const Json::Value& value) {
    if (value.isIntegral()) {
        return Utf8ToWide(value.asString());
    }
    return JsonText(value);
}
}  // namespace

std::wstring MakeAppKey(const UpdateProduct& p) {
    if (p.currentVersion == 0) {
        return L"NULL";
    }
    return p.vendor + L"_" + std::to_wstring(p.numberFormat) + L"_" + p.model + L"_" + p.type + L"_" +
           std::to_wstring(p.keyNumber);
}

std::string UpdateRequestBody(std::wstring_view key, int32_t localVersion, bool hex) {
    char version[16];
    std::snprintf(version, sizeof version, hex ? "%x" : "%d", localVersion);
    std::string body = "app_key=" + PercentEncoded(WideToUtf8(key)) + "&version=" + version;
    body += '\0';
    return body;
}

std::wstring LocalVersionText(int32_t localVersion, bool hex) {
    wchar_t text[16];
    std::swprintf(text, 16, hex ? L"V%04x" : L"V%d", localVersion);
    return text;
}

uint32_t ReadVersionNumber(std::string_view text, bool hex) {
    uint32_t value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
    return read.ec == std::errc::result_out_of_range ? 0xFFFFFFFFu : value;
}

UpdateInfo ParseUpdateReply(std::string_view reply, int received, int32_t localVersion, bool hex) {
    UpdateInfo info;
    // The buffer's text ends at its first zero byte, as the reply buffer is read as a C string.
    const std::string_view text = reply.substr(0, std::min(reply.find('\0'), reply.size()));
    if (received == 0) {
        info.name = Utf8ToWide(text);
    }
    const Json::Value root = ParseJsonText(text);
    if (!root.isObject()) {
        return info;
    }
    info.path = FieldText(MemberOf(root, "path"));
    info.name = FieldText(MemberOf(root, "name"));
    info.versionName = FieldText(MemberOf(root, "version_name"));
    const std::wstring version = FieldText(MemberOf(root, "version"));
    info.deviceId = JsonInt(MemberOf(root, "device_id"));
    info.currentVersionText = LocalVersionText(localVersion, hex);
    info.serverVersionText = hex ? L"V" + version : info.versionName;
    const auto server = static_cast<int32_t>(ReadVersionNumber(WideToUtf8(version), hex));
    info.status = server > localVersion ? UPDATE_NEWER : UPDATE_CURRENT;
    return info;
}

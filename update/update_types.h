#pragma once
// What the update check works on: one product per updatable thing (a device kind or the application)
// and the server's answer for it.
#include <cstdint>
#include <string>

// Answer and row statuses used by the check.
constexpr int32_t UPDATE_NO_ANSWER = 0;  // no usable answer
constexpr int32_t UPDATE_NEWER = 1;      // the server offers a newer version
constexpr int32_t UPDATE_CURRENT = 7;    // the server's version is not newer

struct UpdateProduct {
    int32_t numberFormat = 0;    // 0: versions are decimal; otherwise hexadecimal
    int32_t keyNumber = 0;       // the second number of the product key
    int32_t currentVersion = 0;  // 0 until one is known
    std::wstring vendor;
    std::wstring model;
    std::wstring type;
    std::wstring type2;
    std::wstring versionText;
};

struct UpdateInfo {
    int32_t status = UPDATE_NO_ANSWER;
    int32_t deviceId = 0;
    std::wstring name;
    std::wstring currentVersionText;
    std::wstring versionName;
    std::wstring serverVersionText;
    std::wstring path;       // where the new version can be downloaded
    std::wstring localFile;  // where a download is to be stored (filled in by the window)
};

/*
 * Wraps the library's PropertyControl in typed reads and writes over two member buffers, m_value
 * for the value and m_extra for the extra words. Each read zero-fills m_value, calls Call with set
 * 0 and copies the wide text out. Each write zero-fills m_value, puts the number's raw bytes at
 * its start and calls with set 1. Call fills m_extra and counts a zero result as success.
 */
#include "devices/headset/audio_properties.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>

CAudioProperties::CAudioProperties(IAudioLibrary* library) : m_library(library) {}

// With no library nothing is called and the call fails. Extra words beyond m_extra's size are cut
// off. The library gets the address of each buffer pointer, and a null extra when no words were
// given, whatever m_extra holds.
bool CAudioProperties::Call(const OsConfEndpoint& endpoint, const wchar_t* name, Extra extra, int32_t set) {
    if (m_library == nullptr) {
        return false;
    }
    std::fill(m_extra.begin(), m_extra.end(), 0);
    const size_t extraBytes = std::min(extra.size_bytes(), m_extra.size());
    if (extraBytes > 0) {
        std::memcpy(m_extra.data(), extra.data(), extraBytes);
    }
    void* value = m_value.data();
    void* extraBuffer = m_extra.data();
    return m_library->PropertyControl(endpoint, name, &value, extra.empty() ? nullptr : &extraBuffer, set) ==
           0;
}

std::optional<std::wstring> CAudioProperties::ReadText(const OsConfEndpoint& endpoint, const wchar_t* name,
                                                       Extra extra, size_t bufferBytes) {
    // At most m_value's size is copied out, whatever bufferBytes asks. The zero fill makes any
    // text shorter than the buffer end at a NUL.
    const size_t bytes = std::min(bufferBytes, m_value.size());
    std::fill(m_value.begin(), m_value.end(), 0);
    if (!Call(endpoint, name, extra, 0)) {
        return std::nullopt;
    }
    // The library's text ends at its terminator, or at the end of the buffer it was given.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    // The vector holds one more wide character than is copied, left at zero, so the string always
    // ends. With a 2-byte wchar_t and 1024 bytes, that is 512 characters plus the terminator.
    std::memcpy(text.data(), m_value.data(), (text.size() - 1) * sizeof(wchar_t));
    return std::wstring(text.data());
}

std::optional<int32_t> CAudioProperties::ReadInt(const OsConfEndpoint& endpoint, const wchar_t* name,
                                                 Extra extra) {
    const std::optional<std::wstring> text = ReadText(endpoint, name, extra);
    if (!text) {
        return std::nullopt;
    }
    // Text with no leading number reads as 0. A value beyond int32 is held at the nearest limit,
    // so "3000000000" gives 2147483647.
    const long long value = std::wcstoll(text->c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

std::optional<double> CAudioProperties::ReadReal(const OsConfEndpoint& endpoint, const wchar_t* name,
                                                 Extra extra) {
    const std::optional<std::wstring> text = ReadText(endpoint, name, extra);
    if (!text) {
        return std::nullopt;
    }
    return std::wcstod(text->c_str(), nullptr);
}

bool CAudioProperties::WriteInt(const OsConfEndpoint& endpoint, const wchar_t* name, int32_t value,
                                Extra extra) {
    std::fill(m_value.begin(), m_value.end(), 0);
    // Only the first sizeof value bytes are set; the rest of the buffer stays zero from the fill.
    std::memcpy(m_value.data(), &value, sizeof value);
    return Call(endpoint, name, extra, 1);
}

bool CAudioProperties::WriteFloat(const OsConfEndpoint& endpoint, const wchar_t* name, float value,
                                  Extra extra) {
    std::fill(m_value.begin(), m_value.end(), 0);
    std::memcpy(m_value.data(), &value, sizeof value);
    return Call(endpoint, name, extra, 1);
}

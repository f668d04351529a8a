/*
 * Makes and splits file names: timestamp names from the local clock, the title and folder parts of
 * paths split at '/', a prefix and number taken from indexed names, checks on name stems, and
 * random UUID text. Each helper works only on its arguments, except that MakeTimeStampName reads
 * the local time zone and NewGuidText reads a random device.
 */
#include "config/file_names.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

std::string MakeTimeStampName(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local = {};
    // localtime_r is the POSIX reentrant form, so callers on different threads do not share one
    // static tm.
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return text;
}

std::wstring FileTitleOf(std::wstring_view path) {
    const size_t slash = path.rfind(L'/');
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    // The dot > 0 test keeps a name that starts with a dot whole: "/a/.hidden" gives ".hidden",
    // not an empty title.
    if (dot != std::wstring_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::wstring(name);
}

std::wstring FolderOf(std::wstring_view path) {
    const size_t slash = path.rfind(L'/');
    // Only '/' counts as a separator: "/a/b.Json" gives "/a/", while a path using only backslashes
    // gives empty.
    return slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, slash + 1));
}

bool SplitIndexedName(std::wstring_view name, std::wstring& prefix, int32_t& number) {
    const size_t underscore = name.rfind(L'_');
    if (underscore == std::wstring_view::npos) {
        return false;
    }
    prefix.assign(name.substr(0, underscore + 1));
    std::wstring_view rest = name.substr(underscore + 1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == L'-' || rest.front() == L'+')) {
        negative = rest.front() == L'-';
        rest.remove_prefix(1);
    }
    int64_t value = 0;
    for (const wchar_t c : rest) {
        if (c < L'0' || c > L'9') {
            break;
        }
        // Capping at INT32_MAX + 1 stops overflow on long digit runs and still lets "-2147483648"
        // reach INT32_MIN.
        value = std::min<int64_t>(value * 10 + (c - L'0'), int64_t{INT32_MAX} + 1);
    }
    // Positive values clamp to INT32_MAX, so "x_9999999999" gives 2147483647. A negative value has
    // a size of at most 2^31, so the cast is exact.
    value = negative ? -value : std::min<int64_t>(value, INT32_MAX);
    number = static_cast<int32_t>(value);
    return true;
}

bool IsPlainFileStem(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(std::wstring_view(L"/\\\0", 3)) == std::wstring_view::npos;
}

bool IsVisibleFileStem(std::wstring_view name) {
    // Refusing any ".." also refuses names like "a..b", not only parent references.
    return IsPlainFileStem(name) && name.front() != L'.' && name.find(L"..") == std::wstring_view::npos;
}

std::wstring NewGuidText() {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text;
    for (int i = 0; i < 32; ++i) {
        // Hyphens go before digits 8, 12, 16 and 20, giving the 8-4-4-4-12 grouping of 36
        // characters.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            text += L'-';
        }
        int value = nibble(device);
        // Digit 12 is the version nibble, fixed at 4. Digit 16 is the variant nibble: only its low
        // two random bits are kept, so it falls in 8..b.
        if (i == 12) {
            value = 4;
        } else if (i == 16) {
            value = 8 | (value & 3);
        }
        text += kDigits[value];
    }
    return text;
}

#include "devices/page_names.h"

#include <algorithm>

std::wstring Named(std::wstring_view prefix, int index) {
    return std::wstring(prefix) + std::to_wstring(index);
}

int IndexAfter(std::wstring_view name, std::wstring_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 3) {
        return -1;
    }
    int index = 0;
    for (const wchar_t c : name.substr(prefix.size())) {
        if (c < L'0' || c > L'9') {
            return -1;
        }
        index = index * 10 + (c - L'0');
    }
    return index;
}

uint32_t NumberOfText(std::wstring_view text, uint32_t limit) {
    uint64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            break;
        }
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - L'0'), limit);
    }
    return static_cast<uint32_t>(value);
}

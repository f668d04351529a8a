#include "devices/page_names.h"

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

/*
 * Chooses names for new, copied and imported profiles by extending a candidate until HoldsName,
 * comparing with EqualsNoCase, finds no match, and trims typed names; a result is free only within
 * the names passed in.
 */
#include "config/profile_names.h"

#include <algorithm>
#include <cwctype>

#include "platform/text.h"

bool HoldsName(const std::vector<std::wstring>& names, const std::wstring& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& n) { return EqualsNoCase(n, name); });
}

std::wstring NextNewProfileName(const std::vector<std::wstring>& names) {
    // At most names.size() + 1 candidates can be tried before one is free.
    for (size_t n = 1;; ++n) {
        std::wstring candidate = L"profile" + std::to_wstring(n);
        if (!HoldsName(names, candidate)) {
            return candidate;
        }
    }
}

std::wstring NextCopyName(const std::vector<std::wstring>& names, const std::wstring& base) {
    std::wstring candidate = base + L" copy";
    while (HoldsName(names, candidate)) {
        candidate += L" copy";
    }
    return candidate;
}

std::wstring NextImportName(const std::vector<std::wstring>& names, const std::wstring& title) {
    std::wstring candidate = title;
    // n grows each round and is appended to the previous candidate rather than replacing its
    // suffix.
    for (int n = 1; HoldsName(names, candidate); ++n) {
        candidate += L"(" + std::to_wstring(n) + L")";
    }
    return candidate;
}

std::wstring TrimmedProfileName(const std::wstring& name) {
    const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    const auto first = std::find_if_not(name.begin(), name.end(), blank);
    const auto last = std::find_if_not(name.rbegin(), name.rend(), blank).base();
    // For an all-blank name the forward search ends past the backward one, so first < last fails
    // and the result is empty.
    return first < last ? std::wstring(first, last) : std::wstring();
}

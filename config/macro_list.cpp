/*
 * Reads the macro list JSON into entries and names, proposes fresh names and checks renames. It
 * also keeps keys that play macros in step with macro numbers. A key refers to a macro by its
 * array position, stored in data1 of its current function. When a macro leaves the list, later
 * numbers move down by one, and keys playing the removed or a missing macro get their factory
 * function back. CollectUsedMacros lists the used macro numbers in first-use order over the given
 * key positions.
 */
#include "config/macro_list.h"

#include <algorithm>

#include "config/json_access.h"

#include "platform/text.h"

namespace {
// Compares case-insensitively and skips position except; passing names.size() as except compares
// against every name.
bool HasName(const std::vector<std::wstring>& names, const std::wstring& name, size_t except) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (i != except && EqualsNoCase(names[i], name)) {
            return true;
        }
    }
    return false;
}

// Only the function is reset: the key's current code is saved and put back over the factory copy.
void TakeFactoryFunction(KeyEntry& key) {
    const uint16_t code = key.current.code;
    key.current = key.factory;
    key.current.code = code;
}
}  // namespace

std::vector<MacroEntry> MacroEntriesOf(const Json::Value& macroList) {
    std::vector<MacroEntry> entries;
    // A missing member or a non-array gives no entries.
    const Json::Value& list = MemberOf(macroList, "MacroInfo");
    if (!list.isArray()) {
        return entries;
    }
    for (const Json::Value& macro : list) {
        // An element with missing or non-text fields still yields an entry with empty strings, so
        // entry positions stay equal to macro numbers.
        entries.push_back({JsonText(MemberOf(macro, "MacroName")), JsonText(MemberOf(macro, "Guid"))});
    }
    return entries;
}

std::vector<std::wstring> MacroNamesOf(const Json::Value& macroList) {
    std::vector<std::wstring> names;
    for (MacroEntry& entry : MacroEntriesOf(macroList)) {
        names.push_back(std::move(entry.name));
    }
    return names;
}

std::wstring NextMacroName(const std::vector<std::wstring>& names) {
    // Tries macro_1, macro_2, … and returns the first free one; names {"Macro_1", "macro_3"} give
    // "macro_2" because the match ignores case. The loop ends because a finite list cannot hold
    // every number.
    for (size_t n = 1;; ++n) {
        std::wstring name = L"macro_" + std::to_wstring(n);
        if (!HasName(names, name, names.size())) {
            return name;
        }
    }
}

MacroRename CheckMacroRename(const std::vector<std::wstring>& names, size_t index, const std::wstring& name) {
    // The empty check comes first, so an empty name is reported as Empty even if an empty name
    // already exists.
    if (name.empty()) {
        return MacroRename::Empty;
    }
    // The macro's own position is skipped, so keeping its name or changing only its case is
    // Allowed.
    return HasName(names, name, index) ? MacroRename::Duplicate : MacroRename::Allowed;
}

bool AnyKeyPlays(const std::vector<KeyEntry>& keys, size_t index) {
    return std::any_of(keys.begin(), keys.end(), [&](const KeyEntry& key) {
        return IsMacroType(key.current.type) && key.current.data1 == index;
    });
}

bool RenumberAfterRemoval(std::vector<KeyEntry>& keys, size_t removed) {
    bool changed = false;
    for (KeyEntry& key : keys) {
        // Non-macro keys and keys playing a lower number are left alone.
        if (!IsMacroType(key.current.type) || key.current.data1 < removed) {
            continue;
        }
        // With removed = 2, a key playing 2 gets its factory function back and a key playing 5 now
        // plays 4.
        if (key.current.data1 == removed) {
            TakeFactoryFunction(key);
        } else {
            --key.current.data1;
        }
        changed = true;
    }
    return changed;
}

bool ResetMissingMacros(std::vector<KeyEntry>& keys, size_t macroCount) {
    bool changed = false;
    for (KeyEntry& key : keys) {
        // With macroCount 3, keys playing 3 or above are reset; 0 to 2 stay.
        if (IsMacroType(key.current.type) && key.current.data1 >= macroCount) {
            TakeFactoryFunction(key);
            changed = true;
        }
    }
    return changed;
}

std::vector<uint8_t> CollectUsedMacros(const std::vector<KeyEntry>& keys, const std::vector<size_t>& positions,
                                       size_t macroCount) {
    std::vector<uint8_t> used;
    // Positions are visited in the given order and each macro is kept once. Positions 0, 1, 2
    // playing 3, 1, 3 give {3, 1}, and positions past the key list are skipped.
    for (size_t position : positions) {
        if (position >= keys.size()) {
            continue;
        }
        const KeyFunction& f = keys[position].current;
        if (IsMacroType(f.type) && f.data1 < macroCount && std::find(used.begin(), used.end(), f.data1) == used.end()) {
            used.push_back(f.data1);
        }
    }
    return used;
}

#pragma once
// The macro list file ("macro.config": {"MacroInfo": [{"MacroName", "Guid"}, ...]}) as key functions
// see it: the names by macro number, and keys left pointing past the end of the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "config/key_types.h"
#include "config/profile_records.h"

constexpr size_t kMaxMacros = 50;

// One "MacroInfo" element.
struct MacroEntry {
    std::wstring name;  // "MacroName"
    std::wstring guid;  // "Guid": the stem of the macro's file
    bool operator==(const MacroEntry&) const = default;
};

// The entries by macro number; non-text members read empty.
std::vector<MacroEntry> MacroEntriesOf(const Json::Value& macroList);

// The name of a new macro: "macro_N" with the smallest N from 1 that no name equals ignoring case.
std::wstring NextMacroName(const std::vector<std::wstring>& names);

// Whether macro index may take a new name: refused when empty or equal, ignoring case, to the name of
// another macro.
enum class MacroRename { Allowed, Empty, Duplicate };
MacroRename CheckMacroRename(const std::vector<std::wstring>& names, size_t index, const std::wstring& name);

// True when a key plays macro index.
bool AnyKeyPlays(const std::vector<KeyEntry>& keys, size_t index);

// After macro `removed` left the list: keys playing it get their factory function, keys playing a
// later macro play the same macro under its number one lower. True when any key changed.
bool RenumberAfterRemoval(std::vector<KeyEntry>& keys, size_t removed);

// The names by macro number; a file that is missing or holds no "MacroInfo" array gives none, an
// element without a text name gives an empty one (its number still counts).
std::vector<std::wstring> MacroNamesOf(const Json::Value& macroList);

// The macros the keys play, in the order the device numbers them: by first use, over the key positions
// given (ascending, only those the device has), counting only macros below macroCount. The device's
// macro image holds them in this order, and a key playing macro k is sent with k's place in the list.
std::vector<uint8_t> CollectUsedMacros(const std::vector<KeyEntry>& keys, const std::vector<size_t>& positions,
                                       size_t macroCount);

// Gives every key whose function plays a macro numbered macroCount or above its factory function
// back. True when any key changed.
bool ResetMissingMacros(std::vector<KeyEntry>& keys, size_t macroCount);

#pragma once
// The macro list file ("macro.config": {"MacroInfo": [{"MacroName", "Guid"}, ...]}) as key functions
// see it: the names by macro number, and keys left pointing past the end of the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "config/profile_records.h"

constexpr uint8_t kKeyTypeMacro = 0x70;
constexpr uint8_t kKeyTypeMacroCount = 0x71;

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

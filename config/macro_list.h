#pragma once
// The macro list file ("macro.config": {"MacroInfo": [{"MacroName", "Guid"}, ...]}) as key functions
// see it: the names by macro number, and keys left pointing past the end of the list.
#include <string>
#include <vector>

#include <json/value.h>

#include "config/profile_records.h"

constexpr uint8_t kKeyTypeMacro = 0x70;
constexpr uint8_t kKeyTypeMacroCount = 0x71;

// The names by macro number; a file that is missing or holds no "MacroInfo" array gives none, an
// element without a text name gives an empty one (its number still counts).
std::vector<std::wstring> MacroNamesOf(const Json::Value& macroList);

// Gives every key whose function plays a macro numbered macroCount or above its factory function
// back. True when any key changed.
bool ResetMissingMacros(std::vector<KeyEntry>& keys, size_t macroCount);

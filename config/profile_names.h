#pragma once
// The names new profiles get in a device's profile list. Names are compared without regard to case,
// so no two profiles of a list can be told apart only by case.
#include <string>
#include <vector>

// Whether a name equals one of names, ignoring case.
bool HoldsName(const std::vector<std::wstring>& names, const std::wstring& name);

// "profile1", "profile2", ...: the first that is not taken.
std::wstring NextNewProfileName(const std::vector<std::wstring>& names);

// base + " copy", with " copy" appended again while the name is taken ("game copy copy").
std::wstring NextCopyName(const std::vector<std::wstring>& names, const std::wstring& base);

// title, then "(1)", "(2)", ... appended while the name is taken, the number counting over all
// appends: "set", "set(1)", "set(1)(2)".
std::wstring NextImportName(const std::vector<std::wstring>& names, const std::wstring& title);

// A name typed for a profile with the white space at both ends removed; empty when nothing else is
// left.
std::wstring TrimmedProfileName(const std::wstring& name);

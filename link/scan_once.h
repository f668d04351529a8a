#pragma once
// One discovery pass with nobody to tell, for px300ctl: the slots are read afterwards.
#include <set>
#include <string>

#include "link/slot_list.h"

// Fills slots from the interfaces there are now. False when they cannot be listed; denied (when
// given) gets the supported interfaces that could not be opened for lack of permission.
bool ScanSlotsOnce(CSlotList& slots, std::set<std::wstring>* denied = nullptr);

// What to tell a person whose device at path could not be opened for lack of permission.
std::string PermissionHint(const std::wstring& path);

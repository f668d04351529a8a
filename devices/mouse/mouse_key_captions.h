#pragma once
// What the mouse's summary list calls a button's function: a language key for the functions a mouse
// button carries, the macro's own name for a macro.
#include <string>
#include <vector>

#include "config/profile_records.h"

struct KeyCaption {
    std::wstring text;
    bool languageKey = true;  // false: text is shown as it is (a macro's name)
};

// Empty text for a function the list cannot name here (a keyboard key, named by the key editor's
// tables), for an unknown one and for a macro past the end of the list.
KeyCaption MouseKeyCaption(const KeyFunction& function, const std::vector<std::wstring>& macroNames);

#pragma once
// What a key's function is called on the key buttons, in the mouse's summary list and in the key
// editor: language keys (joined with "+" when several, as for a key with modifiers) or a literal text
// (a macro's own name). Pure functions, callable from any thread.
#include <functional>
#include <string>
#include <vector>

#include "config/key_types.h"
#include "config/profile_records.h"

struct KeyCaption {
    std::vector<std::wstring> nameKeys;  // language keys, shown joined with "+"
    std::wstring literal;                // shown as it is when there are no name keys
    bool Empty() const { return nameKeys.empty() && literal.empty(); }
    bool operator==(const KeyCaption&) const = default;
};

// The caption of function on a device of kind; macroNames are the macro list's names by number. An empty
// caption for the types that have none (15, 21, 50, 60, B0, C0), a function no table names and a macro
// past the end of the list; the "off" text for types no rule knows.
KeyCaption CaptionOfFunction(const KeyFunction& function, KeyDeviceKind kind,
                             const std::vector<std::wstring>& macroNames);

// The caption as text: each name key through textOf, joined with "+".
std::wstring CaptionText(const KeyCaption& caption, const std::function<std::wstring(const std::wstring&)>& textOf);

// The language key of the text shown for a function no rule knows.
constexpr const wchar_t kKeyOffName[] = L"key_off_text";

/*
 * Turns a macro event into a language key and a suffix according to its type. Single button bits
 * map to fixed names, so a combined value such as 3 gets an empty key. Modifiers and keys are
 * looked up in the keyboard key table, and moves carry their distance as the suffix.
 */
#include "config/macro_captions.h"

#include "config/keyboard_key_table.h"

namespace {
const wchar_t* ButtonKey(uint8_t button) {
    switch (button) {
    case 1: return L"mouse_key_left";
    case 2: return L"mouse_key_right";
    case 4: return L"mouse_key_middle";
    case 8: return L"mouse_key_back";
    case 16: return L"mouse_key_forward";
    default: return L"";
    }
}

// The first row of the key table's typing keys (type 20) that a modifier bit or a usage names.
const wchar_t* KeyKey(bool modifier, uint8_t button) {
    // The first matching row wins. A modifier matches on data1 with data2 0, a usage matches on
    // data2 with data1 0, and no match gives an empty key.
    for (const KeyboardKeyRow& row : KeyboardKeyTable()) {
        if (row.type == 0x20 && (modifier ? row.data1 == button && row.data2 == 0 : row.data1 == 0 && row.data2 == button)) {
            return row.nameKey;
        }
    }
    return L"";
}
}  // namespace

MacroCaption MacroEventCaption(const MacroEvent& event) {
    // For a move the button byte holds the distance, so button 25 gives the suffix " 25".
    const std::wstring distance = L" " + std::to_wstring(event.button);
    switch (event.type) {
    case kMacroMouseButton: return {ButtonKey(event.button), L"", false};
    case kMacroMoveX: return {event.down ? L"mouse_move_to_left_text" : L"mouse_move_to_right_text", distance, false};
    case kMacroMoveY: return {event.down ? L"mouse_move_to_up_text" : L"mouse_move_to_down_text", distance, false};
    case kMacroModifier: return {KeyKey(true, event.button), L"", true};
    case kMacroKey: return {event.button != 0 ? KeyKey(false, event.button) : L"", L"", true};
    default: return {};
    }
}

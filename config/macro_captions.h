#pragma once
// The caption of a macro event: the language key of its key, button or move, and for a move the
// distance shown after it. Pure.
#include <string>

#include "config/macro_events.h"

struct MacroCaption {
    std::wstring key;     // language key; empty for an event of no known key or button
    std::wstring suffix;  // shown after the key's text ("" or " 25")
    bool keyboard = false;
};

// Keys: the keyboard key table's caption (types 9 and 10); buttons: the mouse button names; moves:
// "mouse_move_to_left_text" ... with the distance.
MacroCaption MacroEventCaption(const MacroEvent& event);

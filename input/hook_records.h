#pragma once
// The records a capture reports, shaped like the ones a desktop-wide keyboard and mouse hook hands
// out: the window messages carry a pointer to one of them, valid while the message is handled.
#include <cstdint>

#include "ui/messages.h"  // the keyboard and mouse message numbers

// A key event: wParam of its message is the keyboard message.
struct KbdHookRecord {
    uint32_t virtualKey = 0;
    uint32_t scanCode = 0;  // set-1 make code
    uint32_t flags = 0;     // bit 0: an extended key
    uint32_t time = 0;      // milliseconds, steady clock
    uint32_t extraInfo = 0;
};

constexpr uint32_t kKeyExtendedFlag = 0x01;


// A mouse button event: wParam of its message is the mouse message.
struct MouseHookRecord {
    int32_t x = 0;  // cursor, screen coordinates
    int32_t y = 0;
    uint32_t window = 0;  // not used
    uint32_t hitTest = 0;  // not used
    uint32_t extraInfo = 0;
    uint32_t mouseData = 0;  // extra buttons: high word 1 back, 2 forward
};


// Where a recorded event goes in the macro's action list.
enum class MacroPlacement { Append, InsertBefore, InsertAfter, Replace };

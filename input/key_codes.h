#pragma once
// The key code table: an evdev key code (the X11/xkb keycode minus 8) to the codes a desktop-wide
// keyboard hook reports for that key: the virtual-key code, the set-1 make code and the extended flag.
// It covers every key of a 104/105-key board with its keypad, F13-F24, the media, browser and power
// keys of the consumer page, and the ISO, JIS, Korean and Brazilian extra keys.
#include <cstdint>
#include <optional>
#include <span>

#include "input/hook_records.h"

struct KeyCodeRow {
    uint16_t evdev;
    uint8_t virtualKey;  // 0xFF: the key has no virtual-key code of its own
    uint8_t scan;        // set-1 make code, without the E0 prefix
    bool extended;       // the E0 prefix: the hook flags the key as extended
};

constexpr uint32_t kXkbKeycodeOffset = 8;  // X11 and Wayland keycodes are evdev codes + 8
constexpr uint32_t kVkCapsLock = 0x14;
constexpr uint32_t kVkNumLock = 0x90;
constexpr uint32_t kVkScrollLock = 0x91;

std::span<const KeyCodeRow> KeyCodeTable();
std::optional<KeyCodeRow> FindEvdevKey(uint32_t evdev);

// The record of a key event; an unknown code gives a record with zero codes (found nowhere).
KbdHookRecord KeyRecordOfEvdev(uint32_t evdev, uint32_t timeMs);

// The keyboard message of a key event: 260/261 (system key) while Alt is held without Ctrl, and for
// the press of Alt itself; 256/257 otherwise.
uint32_t KeyboardMessageOf(bool press, uint32_t virtualKey, bool altHeld, bool ctrlHeld);

// Caps Lock, Num Lock and Scroll Lock keep their effect during a capture.
bool IsLockKey(uint32_t virtualKey);

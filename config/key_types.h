#pragma once
// Function types of a key: the first of the three bytes the device holds per key.
#include <cstdint>

enum KeyType : uint8_t {
    KEY_TYPE_NONE = 0x00,
    KEY_TYPE_MOUSE_BUTTON = 0x10,  // data 1 the button bit
    KEY_TYPE_SWING = 0x11,         // data 1 delay << 4 | speed; data 2 count, bit 7 = right
    KEY_TYPE_WHEEL = 0x12,         // data 1 as swing; data 2 signed step count, negative = down
    KEY_TYPE_DPI = 0x13,           // data 1: 1 up, 2 down, 3 cycle
    KEY_TYPE_FIRE = 0x14,          // data 1 interval, data 2 shot count
    KEY_TYPE_MOUSE_MOVE = 0x15,    // macro events only
    KEY_TYPE_DPI_SHIFT = 0x16,     // 16-bit parameter, low byte first
    KEY_TYPE_KEYBOARD = 0x20,      // data 1 modifier bits, data 2 keyboard usage
    KEY_TYPE_SHORTCUT = 0x22,      // data 2 the office shortcut
    KEY_TYPE_SHOW_WINDOW = 0x23,
    KEY_TYPE_CONSUMER = 0x30,  // consumer usage, low byte in data 1
    KEY_TYPE_SYSTEM = 0x40,    // data 1: 1 power, 2 sleep, 4 wake-up
    KEY_TYPE_MACRO = 0x70,        // data 1 macro index, data 2 playback mode 0-3
    KEY_TYPE_MACRO_COUNT = 0x71,  // data 1 macro index, data 2 repeat count
    KEY_TYPE_GUN = 0x72,          // data 1 gun index 0-3
    KEY_TYPE_SPECIAL = 0xA0,      // data 1: 0 off, 1 FN, 2 smart key, 1B game mode, 24 keyboard special
    KEY_TYPE_MKEY = 0xD0,         // data 1 A2, data 2 M key 1-5
};

// The modifier bits of data 1 of a keyboard function: left Ctrl, Shift, Alt, Win, then the right ones.
constexpr uint8_t kModifierBits[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

inline bool IsMacroType(uint8_t type) {
    return type == KEY_TYPE_MACRO || type == KEY_TYPE_MACRO_COUNT;
}

// The device kinds with keys, as the key editor numbers them.
enum class KeyDeviceKind : int { Keyboard = 1, Mouse = 2 };

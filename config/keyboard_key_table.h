#pragma once
// The keyboard key table: every key function the key editor and the macro recorder can name, with
// the virtual-key code and the scan code a captured key arrives with. Rows 0-7 are the modifiers (data
// 1 = the modifier bit); rows 8-112 are the keys a capture can deliver; the rest are media, power,
// M and special keys.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct KeyboardKeyRow {
    const wchar_t* nameKey;  // language key of the caption
    uint16_t virtualKey;     // 0 for none; 0xFF for a key without a virtual-key code
    uint8_t type;
    uint8_t data1;
    uint8_t data2;
    uint16_t scan;  // set-1 make code, + kExtendedScan for an extended key; 0 for none
};

constexpr uint16_t kExtendedScan = 0x100;
constexpr size_t kKeyboardKeyRows = 142;
constexpr size_t kModifierRows = 8;
constexpr size_t kCapturableRows = 113;  // rows a captured key is looked up in

std::span<const KeyboardKeyRow> KeyboardKeyTable();

// The first capturable row of a captured key: scan code and the record's extended flag.
std::optional<size_t> FindCapturedKeyRow(uint32_t scan, bool extended);

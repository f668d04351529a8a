#pragma once
// Where each key position of a page sits in the device's own key table: found by matching the
// position's factory function against the table the device reported. Pure functions, callable from any
// thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/key_layouts.h"
#include "config/key_types.h"

// Device key-table index per key position 0-169, or KeyPositionNone(kind).
using KeyPositionMap = std::array<uint8_t, kKeyboardKeyPositions>;

// "No index": 255 on the keyboard, 170 on the mouse.
uint8_t KeyPositionNone(KeyDeviceKind kind);

// The factory layout of kind (KeyboardLayoutTable or MouseLayoutTable).
std::span<const KeyFunction> KeyLayoutOf(KeyDeviceKind kind);

// For each position of kind's layout, the first device index whose 3 bytes in image equal the position's
// factory function; a trailing partial entry is no entry. The keyboard's FN position (110) that matches
// nothing takes index 113. Positions without a match, and those past the layout, hold "none".
KeyPositionMap BuildKeyPositionMap(KeyDeviceKind kind, const std::vector<uint8_t>& image);

// The positions whose functions go to the device, ascending: those with an index, below keyCount
// (keyboard: also below 126, the positions that have keys).
std::vector<size_t> MappedKeyPositions(const KeyPositionMap& map, KeyDeviceKind kind, size_t keyCount);

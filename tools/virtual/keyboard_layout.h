#pragma once
// The factory key table of the virtual keyboard: the function a factory keyboard has at each of its
// 170 key positions, in position order (device key index = key position).
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kKeyboardKeys = 170;  // the keyboard layout table's positions

// kKeyboardKeys entries of (function type, data 1, data 2).
std::vector<uint8_t> KeyboardFactoryKeyTable();

#pragma once
// The factory function of every key position of the mouse and the keyboard (positions are the numbers
// N of the pages' "key_N" buttons; a function's code is its position). The device's own key table is
// matched against these to find where each position sits on the device.
#include <cstddef>
#include <span>

#include "config/profile_records.h"

constexpr size_t kMouseKeyPositions = 11;
constexpr size_t kKeyboardKeyPositions = 170;

// Left, right, middle, forward, back, DPI up, DPI down, DPI cycle, game mode, DPI shift 400, fire.
std::span<const KeyFunction> MouseLayoutTable();
// 170 positions; those without a key hold 20 00 00.
std::span<const KeyFunction> KeyboardLayoutTable();

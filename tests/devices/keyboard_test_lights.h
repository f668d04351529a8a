#pragma once
// The keyboard light array and light states the keyboard effect tests start from.
#include <vector>

#include "devices/keyboard/keyboard_effects.h"
#include "tests/devices/test_lights.h"

// A light no step has written yet.
inline const LightEntry kUntouched{1, 2, 3, 4};

inline std::vector<LightEntry> KeyboardLights() {
    return std::vector<LightEntry>(kKeyboardLights, kUntouched);
}

// Keyboard light mode mode, colour 10, 20, 30 at full brightness.
inline LightInfoRecord Mode(uint8_t mode, uint8_t multiColor, uint8_t direction = 1) {
    LightInfoRecord light = Light(multiColor, direction);
    light.mode = mode;
    return light;
}

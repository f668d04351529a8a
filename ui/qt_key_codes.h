#pragma once
// The evdev key code of a Qt key event: from its native scan code, which is the X11/xkb keycode
// (evdev + 8) on X11 and Wayland; for events without one (synthetic events, other platforms) from the
// Qt key, where the key names one physical key. 0 when neither tells.
#include <cstdint>

uint32_t EvdevOfKeyEvent(uint32_t nativeScanCode, int qtKey, bool keypad);

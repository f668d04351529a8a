#pragma once
// The text of a red, green or blue edit (the palette window's, the lighting panel's) read as a colour
// component.
#include <string>
#include <string_view>

struct ColorComponent {
    int value = 0;     // 0..255
    bool fix = false;  // the edit should show std::to_wstring(value) instead of its text
};

// Leading decimal digits read as a number; above 255 gives 255; empty or unreadable text gives 0.
// Any text that is not the plain decimal of the value is to be replaced by it ("300" -> "255",
// "" -> "0"); "128" stays.
ColorComponent ReadColorComponent(std::wstring_view text);

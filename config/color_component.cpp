/*
 * Turns edit text into a 0..255 component and says whether the edit must show other text.
 */
#include "config/color_component.h"

#include <algorithm>

ColorComponent ReadColorComponent(std::wstring_view text) {
    ColorComponent component;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            break;
        }
        // Capping each step at 256 keeps a long run of digits from overflowing int.
        component.value = std::min(component.value * 10 + (c - L'0'), 256);  // 256: above the range
    }
    component.value = std::min(component.value, 255);
    component.fix = text != std::to_wstring(component.value);
    return component;
}

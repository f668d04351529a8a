// The names the mouse's summary list gives a button's function.
#include <gtest/gtest.h>

#include "devices/mouse/mouse_key_captions.h"

TEST(MouseKeyCaptions, NamesByTypeAndData) {
    const std::vector<std::wstring> macros = {L"Reload", L"Burst"};
    struct Case {
        uint8_t type, data1, data2;
        std::wstring text;
        bool languageKey;
    };
    const Case cases[] = {
        {0x10, 0x02, 0, L"mouse_key_right", true},
        {0x10, 0x03, 0, L"", true},  // two buttons at once: no row
        {0x11, 0x21, 0x83, L"mouse_key_right_Swing", true},
        {0x12, 0x21, 0xFD, L"mouse_key_down_Swing", true},
        {0x12, 0x21, 0x03, L"mouse_key_up_Swing", true},
        {0x13, 3, 0, L"mouse_key_DPI_loop", true},
        {0x16, 0x90, 0x01, L"mouse_key_DPI_shift", true},
        {0x22, 0, 8, L"custem_open", true},
        {0x22, 0, 9, L"", true},
        {0x30, 0x92, 0x01, L"media_calc", true},  // usage 0x0192
        {0x40, 4, 0, L"system_wake_up", true},
        {0x70, 1, 2, L"Burst", false},
        {0x71, 2, 5, L"", false},  // past the macro list
        {0x72, 3, 0, L"gun_4_txt", true},
        {0x72, 4, 0, L"", true},
        {0xA0, 0x1B, 0, L"keyboard_key_GM", true},
        {0x20, 0x01, 0x04, L"", true},  // keyboard keys: the key editor's tables
    };
    for (const Case& c : cases) {
        const KeyCaption caption = MouseKeyCaption({0, c.type, c.data1, c.data2}, macros);
        EXPECT_EQ(caption.text, c.text) << int{c.type} << " " << int{c.data1};
        if (!c.text.empty()) {
            EXPECT_EQ(caption.languageKey, c.languageKey) << int{c.type};
        }
    }
}

#include "config/key_tables.h"

namespace {
constexpr KeyFunction Row(uint16_t code, uint8_t type, uint8_t data1, uint8_t data2) {
    return KeyFunction{code, type, data1, data2, 0};
}

constexpr NamedFunction kMouseButtons[] = {
    {Row(0, KEY_TYPE_MOUSE_BUTTON, 0x01, 0), L"mouse_key_left"},
    {Row(1, KEY_TYPE_MOUSE_BUTTON, 0x04, 0), L"mouse_key_middle"},
    {Row(2, KEY_TYPE_MOUSE_BUTTON, 0x02, 0), L"mouse_key_right"},
    {Row(3, KEY_TYPE_MOUSE_BUTTON, 0x10, 0), L"mouse_key_forward"},
    {Row(4, KEY_TYPE_MOUSE_BUTTON, 0x08, 0), L"mouse_key_back"},
};

constexpr NamedFunction kDpi[] = {
    {Row(0, KEY_TYPE_DPI, 1, 0), L"mouse_key_DPI_add"},
    {Row(1, KEY_TYPE_DPI, 2, 0), L"mouse_key_DPI_sub"},
    {Row(2, KEY_TYPE_DPI, 3, 0), L"mouse_key_DPI_loop"},
};

constexpr NamedFunction kSystem[] = {
    {Row(0, KEY_TYPE_SYSTEM, 1, 0), L"system_power"},
    {Row(1, KEY_TYPE_SYSTEM, 2, 0), L"system_sleep"},
    {Row(2, KEY_TYPE_SYSTEM, 4, 0), L"system_wake_up"},
};

constexpr NamedFunction Media(uint16_t code, uint16_t usage, const wchar_t* name) {
    return {Row(code, KEY_TYPE_CONSUMER, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8)), name};
}
constexpr NamedFunction kMedia[] = {
    Media(0, 0x0183, L"media_text"),    Media(1, 0x00CD, L"media_play"),     Media(2, 0x00B7, L"media_stop"),
    Media(3, 0x00B6, L"media_prev"),    Media(4, 0x00B5, L"media_next"),     Media(5, 0x00EA, L"media_vol_sub"),
    Media(6, 0x00E9, L"media_vol_add"), Media(7, 0x00E2, L"media_mute"),     Media(8, 0x0223, L"web_text"),
    Media(9, 0x0227, L"web_refresh"),   Media(10, 0x0226, L"wed_stop"),      Media(11, 0x0224, L"wed_back"),
    Media(12, 0x0225, L"wed_forward"),  Media(13, 0x022A, L"wed_favorite"),  Media(14, 0x0221, L"web_search"),
    Media(15, 0x0194, L"media_mypc"),   Media(16, 0x0192, L"media_calc"),    Media(17, 0x018A, L"media_mail"),
};

constexpr uint8_t kLeftCtrl = 0x01;
constexpr NamedFunction kCombos[] = {
    {Row(0, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x12), L"combo_key_open"},
    {Row(1, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x11), L"combo_key_new"},
    {Row(2, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x1D), L"combo_key_undo"},
    {Row(3, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x16), L"combo_key_save"},
    {Row(4, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x06), L"combo_key_copy"},
    {Row(5, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x1B), L"combo_key_cut"},
    {Row(6, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x19), L"combo_key_paste"},
    {Row(7, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x09), L"combo_key_find"},
    {Row(8, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x04), L"combo_key_select_all"},
    {Row(9, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x2D), L"combo_key_zoom_out"},
    {Row(10, KEY_TYPE_KEYBOARD, kLeftCtrl, 0x2E), L"combo_key_zoom_in"},
};

constexpr NamedFunction kShortcuts[] = {
    {Row(21, KEY_TYPE_SHORTCUT, 0, 0), L"custem_cut"},        {Row(22, KEY_TYPE_SHORTCUT, 0, 1), L"custem_copy"},
    {Row(23, KEY_TYPE_SHORTCUT, 0, 2), L"custem_paste"},      {Row(24, KEY_TYPE_SHORTCUT, 0, 3), L"custem_undo"},
    {Row(25, KEY_TYPE_SHORTCUT, 0, 4), L"custem_select_all"}, {Row(26, KEY_TYPE_SHORTCUT, 0, 5), L"custem_find"},
    {Row(27, KEY_TYPE_SHORTCUT, 0, 6), L"custem_new"},        {Row(28, KEY_TYPE_SHORTCUT, 0, 7), L"custem_save"},
    {Row(29, KEY_TYPE_SHORTCUT, 0, 8), L"custem_open"},
};

constexpr SpecialRow kSpecials[] = {
    {{Row(0, KEY_TYPE_DPI_SHIFT, 0, 0), L"mouse_key_DPI_shift"}, SpecialMatch::Type},
    {{Row(0, KEY_TYPE_SHOW_WINDOW, 0, 0), L"show_window"}, SpecialMatch::AllBytes},
    {{Row(0, KEY_TYPE_SPECIAL, 0x02, 0), L"mouse_key_smart_key"}, SpecialMatch::TypeAndData1},
    {{Row(0, KEY_TYPE_SPECIAL, 0x00, 0), L"close_text"}, SpecialMatch::TypeAndData1},
};
}  // namespace

std::span<const NamedFunction> MouseButtonTable() {
    return kMouseButtons;
}
std::span<const NamedFunction> DpiFunctionTable() {
    return kDpi;
}
std::span<const NamedFunction> SystemFunctionTable() {
    return kSystem;
}
std::span<const NamedFunction> MediaFunctionTable() {
    return kMedia;
}
std::span<const NamedFunction> ComboKeyTable() {
    return kCombos;
}
std::span<const NamedFunction> OfficeShortcutTable() {
    return kShortcuts;
}
std::span<const SpecialRow> SpecialFunctionTable() {
    return kSpecials;
}

const NamedFunction* FindFunctionRow(std::span<const NamedFunction> table, const KeyFunction& function) {
    for (const NamedFunction& row : table) {
        if (row.function == function) {
            return &row;
        }
    }
    return nullptr;
}

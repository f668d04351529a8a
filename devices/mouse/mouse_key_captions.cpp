#include "devices/mouse/mouse_key_captions.h"

#include "config/macro_list.h"

namespace {
struct Named {
    uint8_t data1;
    const wchar_t* key;
};

constexpr Named kButtons[] = {{0x01, L"mouse_key_left"}, {0x02, L"mouse_key_right"}, {0x04, L"mouse_key_middle"},
                              {0x08, L"mouse_key_back"}, {0x10, L"mouse_key_forward"}};
constexpr Named kDpi[] = {{1, L"mouse_key_DPI_add"}, {2, L"mouse_key_DPI_sub"}, {3, L"mouse_key_DPI_loop"}};
constexpr Named kSystem[] = {{1, L"system_power"}, {2, L"system_sleep"}, {4, L"system_wake_up"}};
constexpr Named kSpecial[] = {{0x02, L"mouse_key_smart_key"}, {0x00, L"close_text"}, {0x1B, L"keyboard_key_GM"}};
constexpr const wchar_t* kShortcuts[] = {L"custem_cut",        L"custem_copy", L"custem_paste",
                                         L"custem_undo",       L"custem_select_all", L"custem_find",
                                         L"custem_new",        L"custem_save", L"custem_open"};
// Consumer controls by their usage (data 2 << 8 | data 1).
constexpr struct {
    uint16_t usage;
    const wchar_t* key;
} kMedia[] = {{0x0183, L"media_text"},   {0x00CD, L"media_play"},    {0x00B7, L"media_stop"},
              {0x00B6, L"media_prev"},   {0x00B5, L"media_next"},    {0x00EA, L"media_vol_sub"},
              {0x00E9, L"media_vol_add"}, {0x00E2, L"media_mute"},   {0x0223, L"web_text"},
              {0x0227, L"web_refresh"},  {0x0226, L"wed_stop"},      {0x0224, L"wed_back"},
              {0x0225, L"wed_forward"},  {0x022A, L"wed_favorite"},  {0x0221, L"web_search"},
              {0x0194, L"media_mypc"},   {0x0192, L"media_calc"},    {0x018A, L"media_mail"}};
constexpr const wchar_t* kGuns[] = {L"gun_1_txt", L"gun_2_txt", L"gun_3_txt", L"gun_4_txt"};

template <size_t N>
KeyCaption Lookup(const Named (&table)[N], uint8_t data1) {
    for (const Named& row : table) {
        if (row.data1 == data1) {
            return {row.key};
        }
    }
    return {};
}
}  // namespace

KeyCaption MouseKeyCaption(const KeyFunction& function, const std::vector<std::wstring>& macroNames) {
    const bool highBit = (function.data2 & 0x80) != 0;
    switch (function.type) {
    case 0x10:
        return Lookup(kButtons, function.data1);
    case 0x11:
        return {highBit ? L"mouse_key_right_Swing" : L"mouse_key_left_Swing"};
    case 0x12:
        return {highBit ? L"mouse_key_down_Swing" : L"mouse_key_up_Swing"};
    case 0x13:
        return Lookup(kDpi, function.data1);
    case 0x14:
        return {L"mouse_key_fire_key"};
    case 0x16:
        return {L"mouse_key_DPI_shift"};
    case 0x22:
        return function.data2 < std::size(kShortcuts) ? KeyCaption{kShortcuts[function.data2]} : KeyCaption{};
    case 0x23:
        return {L"show_window"};
    case 0x30:
        for (const auto& row : kMedia) {
            if (row.usage == (function.data2 << 8 | function.data1)) {
                return {row.key};
            }
        }
        return {};
    case 0x40:
        return Lookup(kSystem, function.data1);
    case kKeyTypeMacro:
    case kKeyTypeMacroCount:
        return function.data1 < macroNames.size() ? KeyCaption{macroNames[function.data1], false} : KeyCaption{};
    case 0x72:
        return function.data1 < std::size(kGuns) ? KeyCaption{kGuns[function.data1]} : KeyCaption{};
    case 0xA0:
        return Lookup(kSpecial, function.data1);
    default:
        return {};
    }
}

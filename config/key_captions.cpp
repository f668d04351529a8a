#include "config/key_captions.h"

#include "config/key_tables.h"
#include "config/keyboard_key_table.h"

namespace {
KeyCaption Named(const wchar_t* key) {
    return KeyCaption{{key}, {}};
}

// The first row of table whose data 1 (and data 2, when both is set) equal function's.
KeyCaption ByData(std::span<const NamedFunction> table, const KeyFunction& function, bool both) {
    for (const NamedFunction& row : table) {
        if (row.function.data1 == function.data1 && (!both || row.function.data2 == function.data2)) {
            return Named(row.nameKey);
        }
    }
    return {};
}

bool IsModifierRow(size_t row) {
    return row < kModifierRows;
}

// A keyboard function: the keyboard key row of its two data bytes; else the modifiers its bits name,
// then the key its usage names. Only keyboard rows count, so a set of modifier bits that happens to equal
// a consumer usage, a modifier combination or an unknown usage never names unrelated keys.
KeyCaption KeyboardCaption(const KeyFunction& function) {
    const auto rows = KeyboardKeyTable();
    for (const KeyboardKeyRow& row : rows) {
        if (row.type == KEY_TYPE_KEYBOARD && row.data1 == function.data1 && row.data2 == function.data2) {
            return Named(row.nameKey);
        }
    }
    if (function.data1 == 0 && function.data2 == 0) {
        return Named(L"close_text");
    }
    KeyCaption caption;
    for (size_t r = 0; r < rows.size(); ++r) {
        const KeyboardKeyRow& row = rows[r];
        if (row.type != function.type) {
            continue;
        }
        const bool modifier = IsModifierRow(r) && (function.data1 & row.data1) != 0;
        const bool key = !IsModifierRow(r) && row.data1 == 0 && function.data2 != 0 && row.data2 == function.data2;
        if (modifier || key) {
            caption.nameKeys.emplace_back(row.nameKey);
        }
    }
    return caption;
}

KeyCaption SpecialCaption(const KeyFunction& function, KeyDeviceKind kind) {
    for (const SpecialRow& special : SpecialFunctionTable()) {
        const KeyFunction& f = special.row.function;
        bool match = f.type == function.type;
        if (special.match != SpecialMatch::Type) {
            match = match && f.data1 == function.data1;
        }
        if (special.match == SpecialMatch::AllBytes) {
            match = match && f.data2 == function.data2;
        }
        if (match) {
            return Named(special.row.nameKey);
        }
    }
    if (function.type == KEY_TYPE_SPECIAL || (kind == KeyDeviceKind::Keyboard && function.type == KEY_TYPE_MKEY)) {
        for (const KeyboardKeyRow& row : KeyboardKeyTable()) {
            if (row.type == function.type && row.data1 == function.data1 && row.data2 == function.data2) {
                return Named(row.nameKey);
            }
        }
    }
    return {};
}
}  // namespace

KeyCaption CaptionOfFunction(const KeyFunction& function, KeyDeviceKind kind,
                             const std::vector<std::wstring>& macroNames) {
    const bool highBit = (function.data2 & 0x80) != 0;
    switch (function.type) {
        case KEY_TYPE_NONE:
        case KEY_TYPE_KEYBOARD:
            return KeyboardCaption(function);
        case KEY_TYPE_MOUSE_BUTTON:
            return ByData(MouseButtonTable(), function, false);
        case KEY_TYPE_SWING:
            return Named(highBit ? kSwingRightName : kSwingLeftName);
        case KEY_TYPE_WHEEL:
            return Named(highBit ? kWheelDownName : kWheelUpName);
        case KEY_TYPE_DPI:
            return ByData(DpiFunctionTable(), function, false);
        case KEY_TYPE_FIRE:
            return Named(kFireKeyName);
        case KEY_TYPE_DPI_SHIFT:
        case KEY_TYPE_SHOW_WINDOW:
        case KEY_TYPE_SPECIAL:
            return SpecialCaption(function, kind);
        case KEY_TYPE_MKEY:
            return kind == KeyDeviceKind::Keyboard ? SpecialCaption(function, kind) : Named(kKeyOffName);
        case KEY_TYPE_SHORTCUT:
            return ByData(OfficeShortcutTable(), function, true);
        case KEY_TYPE_CONSUMER:
            return ByData(MediaFunctionTable(), function, true);
        case KEY_TYPE_SYSTEM:
            return ByData(SystemFunctionTable(), function, false);
        case KEY_TYPE_MACRO:
        case KEY_TYPE_MACRO_COUNT:
            return function.data1 < macroNames.size() ? KeyCaption{{}, macroNames[function.data1]} : KeyCaption{};
        case KEY_TYPE_GUN:
            if (kind == KeyDeviceKind::Keyboard) {
                return Named(kKeyOffName);
            }
            return function.data1 < std::size(kGunNameKeys) ? Named(kGunNameKeys[function.data1]) : KeyCaption{};
        case KEY_TYPE_MOUSE_MOVE:
        case 0x21:
        case 0x50:
        case 0x60:
        case 0xB0:
        case 0xC0:
            return {};
        default:
            return Named(kKeyOffName);
    }
}

std::wstring CaptionText(const KeyCaption& caption, const std::function<std::wstring(const std::wstring&)>& textOf) {
    if (caption.nameKeys.empty()) {
        return caption.literal;
    }
    std::wstring text;
    for (const std::wstring& key : caption.nameKeys) {
        text += (text.empty() ? L"" : L"+") + textOf(key);
    }
    return text;
}

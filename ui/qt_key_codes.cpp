/*
 * Converts a Qt key event into an evdev key code. A native scan code above the xkb offset is used
 * directly. Otherwise the Qt key is looked up: first in the keypad table when the keypad flag is
 * set, then by arithmetic for letters, digits and function keys, and last in the general table.
 */
#include "ui/qt_key_codes.h"

#include <Qt>

#include "input/key_codes.h"

namespace {
// One row of a lookup table, pairing a Qt key value with its evdev code; several Qt keys may share
// a code, as Key_Tab and Key_Backtab do.
struct QtKeyRow {
    int key;
    uint16_t evdev;
};

// Letters and digits are computed; the keypad keys are told apart by the keypad flag.
// clang-format off
constexpr QtKeyRow kKeys[] = {
    {Qt::Key_Escape, 1},       {Qt::Key_Minus, 12},      {Qt::Key_Equal, 13},      {Qt::Key_Backspace, 14},
    {Qt::Key_Tab, 15},         {Qt::Key_Backtab, 15},    {Qt::Key_BracketLeft, 26}, {Qt::Key_BracketRight, 27},
    {Qt::Key_Return, 28},      {Qt::Key_Enter, 96},      {Qt::Key_Control, 29},    {Qt::Key_Semicolon, 39},  {Qt::Key_Apostrophe, 40},
    {Qt::Key_QuoteLeft, 41},   {Qt::Key_Shift, 42},      {Qt::Key_Backslash, 43},  {Qt::Key_Comma, 51},
    {Qt::Key_Period, 52},      {Qt::Key_Slash, 53},      {Qt::Key_Alt, 56},        {Qt::Key_Space, 57},
    {Qt::Key_CapsLock, 58},    {Qt::Key_NumLock, 69},    {Qt::Key_ScrollLock, 70}, {Qt::Key_Print, 99},
    {Qt::Key_AltGr, 100},      {Qt::Key_Home, 102},      {Qt::Key_Up, 103},        {Qt::Key_PageUp, 104},
    {Qt::Key_Left, 105},       {Qt::Key_Right, 106},     {Qt::Key_End, 107},       {Qt::Key_Down, 108},
    {Qt::Key_PageDown, 109},   {Qt::Key_Insert, 110},    {Qt::Key_Delete, 111},    {Qt::Key_VolumeMute, 113},
    {Qt::Key_VolumeDown, 114}, {Qt::Key_VolumeUp, 115},  {Qt::Key_Pause, 119},     {Qt::Key_Meta, 125},
    {Qt::Key_Menu, 127},       {Qt::Key_MediaNext, 163}, {Qt::Key_MediaPlay, 164}, {Qt::Key_MediaTogglePlayPause, 164},
    {Qt::Key_MediaPrevious, 165}, {Qt::Key_MediaStop, 166}, {Qt::Key_LaunchMail, 155}, {Qt::Key_Calculator, 140},
    {Qt::Key_HomePage, 172},   {Qt::Key_Search, 217},    {Qt::Key_Back, 158},      {Qt::Key_Forward, 159},
    {Qt::Key_Refresh, 173},    {Qt::Key_Favorites, 156}, {Qt::Key_Stop, 128},      {Qt::Key_Sleep, 142},
};

// Consulted only for keypad events, so Key_Minus here wins over its entry in kKeys; a keypad key
// missing here falls through to the general mappings.
constexpr QtKeyRow kKeypadKeys[] = {
    {Qt::Key_Asterisk, 55}, {Qt::Key_Minus, 74}, {Qt::Key_Plus, 78},   {Qt::Key_Period, 83}, {Qt::Key_Enter, 96},
    {Qt::Key_Slash, 98},    {Qt::Key_7, 71},     {Qt::Key_8, 72},      {Qt::Key_9, 73},      {Qt::Key_4, 75},
    {Qt::Key_5, 76},        {Qt::Key_6, 77},     {Qt::Key_1, 79},      {Qt::Key_2, 80},      {Qt::Key_3, 81},
    {Qt::Key_0, 82},
};

// Evdev codes of the letters A-Z.
constexpr uint16_t kLetters[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// clang-format on

template <size_t N>
uint32_t Find(const QtKeyRow (&rows)[N], int key) {
    // Linear scan that returns the first match, so with duplicate keys only the earlier row
    // counts.
    for (const QtKeyRow& row : rows) {
        if (row.key == key) {
            return row.evdev;
        }
    }
    // 0 doubles as not found, which callers test as false.
    return 0;
}
}  // namespace

uint32_t EvdevOfKeyEvent(uint32_t nativeScanCode, int qtKey, bool keypad) {
    // The comparison is strict, so a scan code of zero or one equal to the offset carries no key
    // and falls back to the Qt key.
    if (nativeScanCode > kXkbKeycodeOffset) {
        return nativeScanCode - kXkbKeycodeOffset;
    }
    if (keypad) {
        if (const uint32_t code = Find(kKeypadKeys, qtKey)) {
            return code;
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // Letters follow no evdev order, so the table is indexed by position: Key_C gives
        // kLetters[2], which is 46.
        return kLetters[qtKey - Qt::Key_A];
    }
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9) {
        // Key_3 gives 3 - 1 + 2 = 4, so Key_9 gives 10 and Key_0, handled apart below, follows it
        // at 11.
        return static_cast<uint32_t>(qtKey - Qt::Key_1 + 2);
    }
    if (qtKey == Qt::Key_0) {
        return 11;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10) {
        return static_cast<uint32_t>(qtKey - Qt::Key_F1 + 59);
    }
    if (qtKey == Qt::Key_F11 || qtKey == Qt::Key_F12) {
        // F11 and F12 do not continue the F1-F10 run: F12 gives 1 + 87 = 88.
        return static_cast<uint32_t>(qtKey - Qt::Key_F11 + 87);
    }
    if (qtKey >= Qt::Key_F13 && qtKey <= Qt::Key_F24) {
        return static_cast<uint32_t>(qtKey - Qt::Key_F13 + 183);
    }
    return Find(kKeys, qtKey);
}

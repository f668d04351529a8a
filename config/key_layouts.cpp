#include "config/key_layouts.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "config/key_types.h"

namespace {
constexpr uint8_t kTypeKeyboard = KEY_TYPE_KEYBOARD;
constexpr uint8_t kTypeSpecial = KEY_TYPE_SPECIAL;
constexpr uint8_t kTypeMKey = KEY_TYPE_MKEY;

// A key of the Keyboard/Keypad usage page.
constexpr KeyFunction Key(uint8_t usage) {
    return {0, kTypeKeyboard, 0x00, usage, 0};
}
// A modifier: its bit in data 1, no usage.
constexpr KeyFunction Modifier(uint8_t bit) {
    return {0, kTypeKeyboard, bit, 0x00, 0};
}

constexpr KeyFunction kNoKey = Key(0x00);
constexpr KeyFunction kGameMode = {0, kTypeSpecial, 0x1B, 0x00, 0};
constexpr KeyFunction kKeyboardSpecial = {0, kTypeSpecial, 0x24, 0x00, 0};
constexpr KeyFunction kFn = {0, kTypeSpecial, 0x01, 0x00, 0};
constexpr KeyFunction MKey(uint8_t n) {
    return {0, kTypeMKey, 0xA2, n, 0};
}

// Modifier bits.
constexpr uint8_t kLCtrl = 0x01, kLShift = 0x02, kLAlt = 0x04, kLWin = 0x08;
constexpr uint8_t kRCtrl = 0x10, kRShift = 0x20, kRAlt = 0x40, kRWin = 0x80;

// Keyboard/Keypad usages by key name.
constexpr uint8_t A = 0x04, B = 0x05, C = 0x06, D = 0x07, E = 0x08, F = 0x09, G = 0x0A, H = 0x0B, I = 0x0C,
                  J = 0x0D, K = 0x0E, L = 0x0F, M = 0x10, N = 0x11, O = 0x12, P = 0x13, Q = 0x14, R = 0x15,
                  S = 0x16, T = 0x17, U = 0x18, V = 0x19, W = 0x1A, X = 0x1B, Y = 0x1C, Z = 0x1D;
// The digit keys 1 ... 9, then 0.
constexpr uint8_t Digit(uint8_t n) {
    return n == 0 ? 0x27 : static_cast<uint8_t>(0x1D + n);
}
constexpr uint8_t kEnter = 0x28, kEsc = 0x29, kBackSpace = 0x2A, kTab = 0x2B, kSpace = 0x2C;
constexpr uint8_t kMinus = 0x2D, kEquals = 0x2E, kOpenBracket = 0x2F, kCloseBracket = 0x30, kBackslash = 0x31,
                  kSemicolon = 0x33, kQuote = 0x34, kGrave = 0x35, kComma = 0x36, kPeriod = 0x37,
                  kSlash = 0x38, kCapsLock = 0x39;
constexpr uint8_t Fkey(uint8_t n) {
    return static_cast<uint8_t>(0x39 + n);
}
constexpr uint8_t kPrintScreen = 0x46, kScrollLock = 0x47, kPause = 0x48, kInsert = 0x49, kHome = 0x4A,
                  kPageUp = 0x4B, kDelete = 0x4C, kEnd = 0x4D, kPageDown = 0x4E, kRight = 0x4F, kLeft = 0x50,
                  kDown = 0x51, kUp = 0x52;
constexpr uint8_t kNumLock = 0x53, kNumSlash = 0x54, kNumStar = 0x55, kNumMinus = 0x56, kNumPlus = 0x57,
                  kNumEnter = 0x58, kNum1 = 0x59, kNum2 = 0x5A, kNum3 = 0x5B, kNum4 = 0x5C, kNum5 = 0x5D,
                  kNum6 = 0x5E, kNum7 = 0x5F, kNum8 = 0x60, kNum9 = 0x61, kNum0 = 0x62, kDecimal = 0x63,
                  kApp = 0x65;
// The keys named after their matrix numbers.
constexpr uint8_t kK45 = 0x64, kK56 = 0x87, kK14 = 0x89, kK107 = 0x85, kK131 = 0x8B, kK132 = 0x8A,
                  kK133 = 0x88, kK150 = 0x91, kK151 = 0x90, kK42 = 0x32;

// A run of ordinary keys.
std::vector<KeyFunction> Keys(std::initializer_list<uint8_t> usages) {
    std::vector<KeyFunction> keys;
    for (uint8_t usage : usages) {
        keys.push_back(Key(usage));
    }
    return keys;
}

struct Row {
    size_t firstPosition;
    std::vector<KeyFunction> keys;
};

// The keyboard's rows by position; positions no row covers hold no key.
std::vector<Row> LayoutRows() {
    // clang-format off
    return {
        {0, Keys({kEsc, Fkey(1), Fkey(2), Fkey(3), Fkey(4), Fkey(5), Fkey(6), Fkey(7), Fkey(8), Fkey(9),
                  Fkey(10), Fkey(11), Fkey(12), kPrintScreen, kScrollLock, kPause})},
        {16, {kGameMode, kKeyboardSpecial}},
        {21, Keys({kGrave, Digit(1), Digit(2), Digit(3), Digit(4), Digit(5), Digit(6), Digit(7), Digit(8),
                   Digit(9), Digit(0), kMinus, kEquals, kBackSpace, kInsert, kHome, kPageUp, kNumLock,
                   kNumSlash, kNumStar, kNumMinus})},
        {42, Keys({kTab, Q, W, E, R, T, Y, U, I, O, P, kOpenBracket, kCloseBracket, kBackslash, kDelete, kEnd,
                   kPageDown, kNum7, kNum8, kNum9, kK42})},
        {63, Keys({kCapsLock, A, S, D, F, G, H, J, K, L, kSemicolon, kQuote, kEnter, kNum4, kNum5, kNum6, kK132,
                   kK131, kK151, kK150, kK133})},
        {84, {Modifier(kLShift)}},
        {85, Keys({Z, X, C, V, B, N, M, kComma, kPeriod, kSlash})},
        {95, {Modifier(kRShift)}},
        {96, Keys({kUp, kNum1, kNum2, kNum3, kK56, kK14, kK45, kK107})},
        {105, {Modifier(kLCtrl), Modifier(kLWin), Modifier(kLAlt), Key(kSpace), Modifier(kRAlt), kFn, Key(kApp),
               Modifier(kRCtrl)}},
        {113, Keys({kLeft, kDown, kRight, kNum0, kDecimal, kNumEnter, kNumPlus})},
        {120, {MKey(1), MKey(2), MKey(3), MKey(4), MKey(5), Modifier(kRWin)}},
    };
    // clang-format on
}

constexpr KeyFunction kMouseLayout[kMouseKeyPositions] = {
    {0, KEY_TYPE_MOUSE_BUTTON, 0x01, 0x00, 0}, {1, KEY_TYPE_MOUSE_BUTTON, 0x02, 0x00, 0},
    {2, KEY_TYPE_MOUSE_BUTTON, 0x04, 0x00, 0}, {3, KEY_TYPE_MOUSE_BUTTON, 0x10, 0x00, 0},
    {4, KEY_TYPE_MOUSE_BUTTON, 0x08, 0x00, 0}, {5, KEY_TYPE_DPI, 0x01, 0x00, 0},
    {6, KEY_TYPE_DPI, 0x02, 0x00, 0},          {7, KEY_TYPE_DPI, 0x03, 0x00, 0},
    {8, KEY_TYPE_SPECIAL, 0x1B, 0x00, 0},      {9, KEY_TYPE_DPI_SHIFT, 0x90, 0x01, 0},
    {10, KEY_TYPE_FIRE, 0x78, 0x02, 0},
};

std::array<KeyFunction, kKeyboardKeyPositions> BuildKeyboardLayout() {
    std::array<KeyFunction, kKeyboardKeyPositions> positions;
    positions.fill(kNoKey);
    for (const Row& row : LayoutRows()) {
        for (size_t i = 0; i < row.keys.size() && row.firstPosition + i < positions.size(); ++i) {
            positions[row.firstPosition + i] = row.keys[i];
        }
    }
    for (size_t p = 0; p < positions.size(); ++p) {
        positions[p].code = static_cast<uint16_t>(p);
    }
    return positions;
}
}  // namespace

std::span<const KeyFunction> MouseLayoutTable() {
    return kMouseLayout;
}

std::span<const KeyFunction> KeyboardLayoutTable() {
    static const std::array<KeyFunction, kKeyboardKeyPositions> layout = BuildKeyboardLayout();
    return layout;
}

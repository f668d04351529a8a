#pragma once
// The code tables of key functions: every function the key editor offers on one of its pages, and the
// names key captions are made of. Each row is a KeyFunction (its code is the row's code) with the
// language key of its caption. Pure data, callable from any thread.
#include <cstddef>
#include <cstdint>
#include <span>

#include "config/key_types.h"
#include "config/profile_records.h"

struct NamedFunction {
    KeyFunction function;
    const wchar_t* nameKey;
};

// Editor page 1: left, middle, right, forward, back (type 10).
std::span<const NamedFunction> MouseButtonTable();
// Editor page 4: DPI up, down, cycle (type 13).
std::span<const NamedFunction> DpiFunctionTable();
// Editor page 8: power, sleep, wake-up (type 40).
std::span<const NamedFunction> SystemFunctionTable();
// Editor page 7: eighteen consumer controls (type 30, usage = data 2 << 8 | data 1).
std::span<const NamedFunction> MediaFunctionTable();
// Editor page 11: left Ctrl with O, N, Z, S, C, X, V, F, A, minus, equals (type 20).
std::span<const NamedFunction> ComboKeyTable();
// Captions of type 22: cut, copy, paste, undo, select all, find, new, save, open (codes 21-29).
std::span<const NamedFunction> OfficeShortcutTable();

// Captions of types 16, 23 and A0, each row matched on the fields its rule names.
enum class SpecialMatch : uint8_t { Type, TypeAndData1, AllBytes };
struct SpecialRow {
    NamedFunction row;
    SpecialMatch match;
};
std::span<const SpecialRow> SpecialFunctionTable();

// Caption keys without a table row.
constexpr const wchar_t* kGunNameKeys[4] = {L"gun_1_txt", L"gun_2_txt", L"gun_3_txt", L"gun_4_txt"};
constexpr const wchar_t kFireKeyName[] = L"mouse_key_fire_key";
constexpr const wchar_t kSwingLeftName[] = L"mouse_key_left_Swing";
constexpr const wchar_t kSwingRightName[] = L"mouse_key_right_Swing";
constexpr const wchar_t kWheelUpName[] = L"mouse_key_up_Swing";
constexpr const wchar_t kWheelDownName[] = L"mouse_key_down_Swing";

// The row of table whose three bytes equal function's, or null.
const NamedFunction* FindFunctionRow(std::span<const NamedFunction> table, const KeyFunction& function);

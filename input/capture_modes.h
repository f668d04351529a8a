#pragma once
// The capture modes and the registered messages that carry their reports: a mode decides which
// message carries the keyboard reports and, for the recording modes, the mouse reports; the main
// window's routing names the placement each recording message stands for.
#include <cstdint>
#include <string_view>

#include "input/hook_records.h"

constexpr int kCaptureSingleKey = 1;  // the key editor's text entry
constexpr int kCaptureAppend = 4;     // recording: append
constexpr int kCaptureBefore = 8;     // recording: insert before
constexpr int kCaptureAfter = 16;     // recording: insert after
constexpr int kCaptureReplace = 32;   // recording: replace the selected row

// The name of the message carrying the mode's keyboard reports; null for a mode outside the table.
const wchar_t* KeyReportMessageName(int mode);
// The name of the message carrying the mode's mouse reports; null for a mode without one.
const wchar_t* MouseReportMessageName(int mode);
// Whether the mode records a macro (4, 8, 16, 32).
bool IsRecordingMode(int mode);

// What the main window does with a report message.
enum class HookRoute { None, CapturedKey, MacroKey, MacroMouse };
struct HookRouting {
    HookRoute route = HookRoute::None;
    MacroPlacement placement = MacroPlacement::Append;
};
// The routing of a registered message name; HookRoute::None for names that are not acted on.
HookRouting RoutingOfHookMessage(std::wstring_view name);

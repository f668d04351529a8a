#include "input/capture_modes.h"

#include <string_view>

namespace {
struct ModeRow {
    int mode;
    const wchar_t* keyMessage;
    const wchar_t* mouseMessage;
    MacroPlacement placement;
};

constexpr ModeRow kModes[] = {
    {kCaptureSingleKey, L"WM_HOOK_KEY_SINGLEKEY_MSG", nullptr, MacroPlacement::Append},
    {2, L"WM_HOOK_KEY_HITKEY_MSG", nullptr, MacroPlacement::Append},
    {kCaptureAppend, L"WM_HOOK_KEY_KBMACRO_MSG", L"WM_HOOK_KEY_MSMACRO_MSG", MacroPlacement::Append},
    {kCaptureBefore, L"WM_HOOK_KEY_KBMACROPREVIOUS_MSG", L"WM_HOOK_KEY_MSMACROPREVIOUS_MSG",
     MacroPlacement::InsertBefore},
    {kCaptureAfter, L"WM_HOOK_KEY_KBMACROLATER_MSG", L"WM_HOOK_KEY_MSMACROLATER_MSG",
     MacroPlacement::InsertAfter},
    {kCaptureReplace, L"WM_HOOK_KEY_KBMACROSINGLE_MSG", L"WM_HOOK_KEY_MSMACROSINGLE_MSG",
     MacroPlacement::Replace},
    {256, L"WM_HOOK_MOU_SINGLEKEY_MSG", nullptr, MacroPlacement::Append},
    {512, L"WM_HOOK_MOU_HITKEY_MSG", nullptr, MacroPlacement::Append},
    {1024, L"WM_HOOK_MOU_KBMACRO_MSG", nullptr, MacroPlacement::Append},
};

const ModeRow* RowOf(int mode) {
    for (const ModeRow& row : kModes) {
        if (row.mode == mode) {
            return &row;
        }
    }
    return nullptr;
}
}  // namespace

const wchar_t* KeyReportMessageName(int mode) {
    const ModeRow* row = RowOf(mode);
    return row != nullptr ? row->keyMessage : nullptr;
}

const wchar_t* MouseReportMessageName(int mode) {
    const ModeRow* row = RowOf(mode);
    return row != nullptr ? row->mouseMessage : nullptr;
}

bool IsRecordingMode(int mode) {
    return mode == kCaptureAppend || mode == kCaptureBefore || mode == kCaptureAfter ||
           mode == kCaptureReplace;
}

HookRouting RoutingOfHookMessage(std::wstring_view name) {
    if (name == KeyReportMessageName(kCaptureSingleKey)) {
        return {HookRoute::CapturedKey, MacroPlacement::Append};
    }
    for (const ModeRow& row : kModes) {
        if (!IsRecordingMode(row.mode)) {
            continue;
        }
        if (name == row.keyMessage) {
            return {HookRoute::MacroKey, row.placement};
        }
        if (name == row.mouseMessage) {
            return {HookRoute::MacroMouse, row.placement};
        }
    }
    return {};
}

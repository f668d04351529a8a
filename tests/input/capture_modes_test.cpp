// The capture modes' messages and the main window's routing of each report message.
#include "input/capture_modes.h"

#include <gtest/gtest.h>

#include <string>

// Modes are single bits. Only 4, 8, 16 and 32 also have a mouse message. Values that are not in
// the table give no message for either side: 0, the bit mix 3, the unlisted bit 64 and −1.
TEST(CaptureModes, EachModeHasItsKeyboardAndMouseMessages) {
    struct Case {
        int mode;
        const wchar_t* key;
        const wchar_t* mouse;
    };
    const Case cases[] = {
        {1, L"WM_HOOK_KEY_SINGLEKEY_MSG", nullptr},
        {2, L"WM_HOOK_KEY_HITKEY_MSG", nullptr},
        {4, L"WM_HOOK_KEY_KBMACRO_MSG", L"WM_HOOK_KEY_MSMACRO_MSG"},
        {8, L"WM_HOOK_KEY_KBMACROPREVIOUS_MSG", L"WM_HOOK_KEY_MSMACROPREVIOUS_MSG"},
        {16, L"WM_HOOK_KEY_KBMACROLATER_MSG", L"WM_HOOK_KEY_MSMACROLATER_MSG"},
        {32, L"WM_HOOK_KEY_KBMACROSINGLE_MSG", L"WM_HOOK_KEY_MSMACROSINGLE_MSG"},
        {256, L"WM_HOOK_MOU_SINGLEKEY_MSG", nullptr},
        {512, L"WM_HOOK_MOU_HITKEY_MSG", nullptr},
        {1024, L"WM_HOOK_MOU_KBMACRO_MSG", nullptr},
        {0, nullptr, nullptr},
        {3, nullptr, nullptr},
        {64, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    // Turns a null pointer into "(none)" so a missing message compares and prints as text;
    // building a std::wstring from a null pointer would be undefined.
    auto text = [](const wchar_t* s) { return s != nullptr ? std::wstring(s) : std::wstring(L"(none)"); };
    for (const Case& c : cases) {
        EXPECT_EQ(text(KeyReportMessageName(c.mode)), text(c.key)) << c.mode;
        EXPECT_EQ(text(MouseReportMessageName(c.mode)), text(c.mouse)) << c.mode;
    }
}

TEST(CaptureModes, ReportMessagesRouteToTheEditorOrThePlacement) {
    struct Case {
        const wchar_t* name;
        HookRoute route;
        MacroPlacement placement;
    };
    const Case cases[] = {
        {L"WM_HOOK_KEY_SINGLEKEY_MSG", HookRoute::CapturedKey, MacroPlacement::Append},
        {L"WM_HOOK_KEY_KBMACRO_MSG", HookRoute::MacroKey, MacroPlacement::Append},
        {L"WM_HOOK_KEY_KBMACROPREVIOUS_MSG", HookRoute::MacroKey, MacroPlacement::InsertBefore},
        {L"WM_HOOK_KEY_KBMACROLATER_MSG", HookRoute::MacroKey, MacroPlacement::InsertAfter},
        {L"WM_HOOK_KEY_KBMACROSINGLE_MSG", HookRoute::MacroKey, MacroPlacement::Replace},
        {L"WM_HOOK_KEY_MSMACRO_MSG", HookRoute::MacroMouse, MacroPlacement::Append},
        {L"WM_HOOK_KEY_MSMACROPREVIOUS_MSG", HookRoute::MacroMouse, MacroPlacement::InsertBefore},
        {L"WM_HOOK_KEY_MSMACROLATER_MSG", HookRoute::MacroMouse, MacroPlacement::InsertAfter},
        {L"WM_HOOK_KEY_MSMACROSINGLE_MSG", HookRoute::MacroMouse, MacroPlacement::Replace},
    };
    for (const Case& c : cases) {
        // Macro names split by their KB or MS part into key or mouse macros. The PREVIOUS, LATER
        // and SINGLE suffixes pick insert-before, insert-after and replace, and no suffix appends.
        const HookRouting routing = RoutingOfHookMessage(c.name);
        EXPECT_EQ(routing.route, c.route);
        EXPECT_EQ(routing.placement, c.placement);
    }
    // Registered and admitted, but nobody acts on them.
    for (const wchar_t* name :
         {L"WM_HOOK_KEY_HITKEY_MSG", L"WM_HOOK_MOU_SINGLEKEY_MSG", L"WM_HOOK_MOU_HITKEY_MSG",
          L"WM_HOOK_MOU_KBMACRO_MSG", L"WM_HOOK_MOU_MSMACRO_MSG", L"UWM_MOUSELBUTTONDOWN_USER_MSG",
          L"UWM_MOUSEMOVE_USER_MSG", L""}) {
        // The list includes the empty name and WM_HOOK_MOU_MSMACRO_MSG, which no capture mode in
        // the table above reports.
        EXPECT_EQ(RoutingOfHookMessage(name).route, HookRoute::None);
    }
}

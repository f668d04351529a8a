// The main window's notification routing: every notification of the layout goes to the window's own
// handlers, the current device object or the feature it belongs to.
#include <algorithm>
#include <cwctype>
#include <initializer_list>
#include <span>
#include <string_view>

#include "devices/usb_device.h"
#include "platform/debug.h"
#include "shell/device_option_ui.h"
#include "shell/main_wnd.h"
#include "ui/notifications.h"
#include "ui/option.h"

namespace {
using Names = std::span<const std::wstring_view>;
using NameList = std::initializer_list<std::wstring_view>;

bool OneOf(const std::wstring& name, Names names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool OneOf(const std::wstring& name, NameList names) {
    return OneOf(name, Names(names.begin(), names.size()));
}

// Whether the name is a prefix followed by a decimal index.
bool Indexed(const std::wstring& name, Names prefixes) {
    for (std::wstring_view prefix : prefixes) {
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](wchar_t c) { return std::iswdigit(c) != 0; })) {
            return true;
        }
    }
    return false;
}

bool Indexed(const std::wstring& name, NameList prefixes) {
    return Indexed(name, Names(prefixes.begin(), prefixes.size()));
}

// Names that begin with one of the prefixes (indexed or not).
bool Prefixed(const std::wstring& name, NameList prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::wstring_view p) { return name.compare(0, p.size(), p) == 0; });
}

constexpr std::wstring_view kProfileButtons[] = {L"default_btn",       L"device_add_btn",    L"device_sub_btn",
                                   L"device_export_btn", L"device_import_btn", L"device_copy_btn",
                                   L"device_reset_btn",  L"device_profile_edit_save_btn",
                                   L"profile_fun_spread_btn"};
constexpr std::wstring_view kKeyEditorButtons[] = {L"key_butt_keysave", L"key_butt_keydefalut", L"key_butt_keycancel",
                                     L"key_butt_prosave"};
constexpr std::wstring_view kShootButtons[] = {L"shootdate_save_btn",   L"shootdate_reset_btn",  L"shootdate_import_btn",
                                 L"shootdate_export_btn", L"bullet_selected_prev", L"bullet_selected_next",
                                 L"shoot_panel_btn",      L"shoot_back_btn"};
constexpr std::wstring_view kLightingButtons[] = {L"custom_bright_color_btn", L"custom_off_color_btn", L"deng_same_mode"};
constexpr std::wstring_view kEqualiserButtons[] = {L"hs_EQ_btn_save", L"hs_EQ_btn_delete"};
constexpr std::wstring_view kSoundLightingButtons[] = {L"Close_bkColor_btn", L"music_setting_btn"};

// The function tabs and the page number each shows.
constexpr std::pair<std::wstring_view, int> kFunctionTabs[] = {
    {L"deng_Op_tab", TAB_LIGHTING},  {L"key_Op_tab", TAB_KEYS},       {L"macro_Op_tab", TAB_MACROS},
    {L"system_Op_tab", TAB_SYSTEM},  {L"cursor_Op_tab", TAB_CURSOR},  {L"6533_voice_Op_tab", TAB_VOICE},
    {L"magic_Op_tab", TAB_MAGIC},    {L"Virtual7.1_Op_tab", TAB_VIRTUAL}};

// Option and check box names that belong to the selected device's own settings.
constexpr std::wstring_view kDeviceOptionPrefixes[] = {
    L"DPI_enable_check_", L"DPI_select_check_", L"polling_rate_option_", L"mouse_device_seting_option_",
    L"repeat_delay_check_", L"magic_option_", L"6533_eq_option_",
    L"key_ComBox_check_"};
constexpr std::wstring_view kDeviceOptionNames[] = {
    L"winlockflag_option", L"wflag_option",    L"6flag_option",
    L"magic_enable_option", L"6533_MicIn_option", L"6533_MicMoniter_option",
    L"pointer_precision_check", L"scrolls_page_check"};
constexpr std::wstring_view kSoundLightingOptionNames[] = {L"deng_7audiocolor_check", L"audio_BkColor_check",
                                                           L"audio_FgColor_check"};
constexpr std::wstring_view kLightingOptionNames[] = {L"deng_FXL_check", L"deng_FXR_check", L"deng_7color_check"};
}  // namespace

void CMainWnd::Notify(TNotifyUI& msg) {
    const std::wstring name = msg.pSender != nullptr ? msg.pSender->GetName() : L"";
    if (msg.sType != kNotifyTimer) {
        DebugLine(msg.sType);
        DebugLine(name);
    }
    const std::wstring& type = msg.sType;
    if ((type == kNotifySetFocus || type == kNotifyKillFocus) && name == L"keyset_keyboard_text_edit") {
        OnKeyEntryFocus(type == kNotifySetFocus);  // a killfocus goes on to the key editor as well
    }
    if (type == kNotifyWindowInit) {
        OnWindowInit();
    } else if (type == kNotifyWindowSize) {
        if (name == L"root" && m_displayChanged) {
            m_displayChanged = false;
            ApplyScaleAndSize();
        }
    } else if (type == kNotifyColorChanged) {
        OnColourChanged(msg);
    } else if (type == kNotifyClick) {
        OnClick(msg);
    } else if (type == kNotifyMouseEnter || type == kNotifyMouseLeave) {
        if (Prefixed(name, {L"velmorms_key_"})) {
            OnKeyHover(msg);
        }
    } else if (type == kNotifySelectChanged) {
        OnSelectChanged(msg);
    } else if (type == kNotifyValueChanged || type == kNotifyMoveValueChanged || type == kNotifyItemSelect ||
               type == kNotifyItemClick || type == kNotifyTextChanged || type == kNotifyKillFocus ||
               type == kNotifyReturn) {
        if (name == L"device_profile_combo") {
            OnProfileCommand(msg);
        } else if (Prefixed(name, {L"R_light_slider", L"G_light_slider", L"B_light_slider", L"deng_audio",
                                   L"light_combo_audiomodeSelect"})) {
            OnSoundLightingCommand(msg);
        } else if (Prefixed(name, {L"deng_", L"light_combo_"})) {
            OnLightingCommand(msg);
        } else if (Prefixed(name, {L"keyset_"})) {
            OnKeyEditorCommand(msg);
        } else if (Prefixed(name, {L"macro_"})) {
            OnMacroCommand(msg);
        } else if (Prefixed(name, {L"bullet_"})) {
            OnShootCommand(msg);
        } else if (Prefixed(name, {L"custom_eq_"})) {
            OnEqualiserCommand(msg);
        } else if (OneOf(name, {L"pointer_speed_slider", L"scroll_speed_slider", L"double_click_slider",
                                L"repeat_rate_slider"})) {
            OnSystemSettings(msg);
        } else {
            ToCurrentDevice(msg);  // DPI sliders and edits, headset sliders
        }
    } else if (type == L"click_select_end") {
        OnDragSelectionEnd(msg);
    } else if (type == kNotifyMenu && Prefixed(name, {L"macro_"})) {
        OnMacroCommand(msg);
    }
}

void CMainWnd::ToCurrentDevice(TNotifyUI& msg) {
    if (CZanithUSBDevice* device = CurrentDevice()) {
        device->Notify(msg);
    }
}

void CMainWnd::OnClick(TNotifyUI& msg) {
    const std::wstring& name = msg.pSender->GetName();
    if (name == L"closebtn") {
        CloseChildWindows();
        ShowWindow(false);
        SetStatusPaused(true);
    } else if (name == L"nodevice_ok_btn") {
        ShowWindow(false);
    } else if (name == L"minbtn") {
        Minimize();
    } else if (name == L"maxbtn") {
        Maximize();
    } else if (name == L"restorebtn") {
        Restore();
    } else if (name == L"control_light_status") {
        SetHostLighting(!m_hostLighting);
        BroadcastHostLighting();
        ApplyHostLighting(m_hostLighting);
    } else if (name == L"skinbtn") {
        OnSkinButton(msg);
    } else if (name == L"setbtn") {
        OnSettingsButton(msg);
    } else if (name == L"device_select_prev") {
        SelectPreviousDevice();
    } else if (name == L"device_select_next") {
        SelectNextDevice();
    } else if (name == L"reset_repeat_btn") {
        if (CZanithUSBDevice* device = CurrentDevice(); device != nullptr && device->TypeCode() == DEVICE_KEYBOARD) {
            ToCurrentDevice(msg);
        }
    } else if (OneOf(name, kProfileButtons)) {
        OnProfileCommand(msg);
    } else if (OneOf(name, kKeyEditorButtons) || Indexed(name, {L"key_", L"light_"})) {
        OnKeyEditorCommand(msg);
    } else if (Prefixed(name, {L"macro_"})) {
        OnMacroCommand(msg);
    } else if (OneOf(name, kShootButtons)) {
        OnShootCommand(msg);
    } else if (OneOf(name, kLightingButtons) || Indexed(name, {L"color_option_"})) {
        OnLightingCommand(msg);
    } else if (OneOf(name, kEqualiserButtons)) {
        OnEqualiserCommand(msg);
    } else if (OneOf(name, kSoundLightingButtons) || Indexed(name, {L"audiocolor_option_"})) {
        OnSoundLightingCommand(msg);
    } else if (Indexed(name, {L"windowdeviceset_"})) {
        OnSystemSettings(msg);
    } else if (Indexed(name, {L"DPI_color_option_"})) {
        ToCurrentDevice(msg);
    }
}

void CMainWnd::OnSelectChanged(TNotifyUI& msg) {
    const std::wstring& name = msg.pSender->GetName();
    if (name == L"device_select") {
        SelectCurrentDevice();
        return;
    }
    if (name == L"synchro_device_select") {
        // The box's item names the device; ShowDeviceItem undoes a lone tick.
        for (CDeviceOptionUI* item : Items()) {
            if (item->GetDevice() != nullptr && item->FindSubControl(name) == msg.pSender) {
                item->SetSynchro(item->IsSynchro());
                item->GetDevice()->SetSynchronised(item->IsSynchro());
            }
        }
        m_sync.Wake();
        return;
    }
    for (const auto& [tab, page] : kFunctionTabs) {
        if (name == tab) {
            if (CZanithUSBDevice* device = CurrentDevice()) {
                device->ShowFunctionPage(page);
            }
            return;
        }
    }
    if (OneOf(name, kLightingOptionNames)) {
        OnLightingCommand(msg);
    } else if (Indexed(name, {L"shoot_gun_op_", L"bullet_op_"}) || OneOf(name, {L"bullet_x_check", L"bullet_y_check"})) {
        OnShootCommand(msg);
    } else if (OneOf(name, kSoundLightingOptionNames)) {
        OnSoundLightingCommand(msg);
    } else if (Indexed(name, kDeviceOptionPrefixes) || OneOf(name, kDeviceOptionNames)) {
        ToCurrentDevice(msg);
    }
}

void CMainWnd::ShowFunctionTabs() {
    CZanithUSBDevice* device = CurrentDevice();
    const bool keysAndMacros =
        device != nullptr && (device->TypeCode() == DEVICE_KEYBOARD || device->TypeCode() == DEVICE_MOUSE);
    int page = TAB_LIGHTING;
    for (const auto& [tab, tabPage] : kFunctionTabs) {
        auto* option = FindControl<COptionUI>(std::wstring(tab));
        if (option == nullptr) {
            continue;
        }
        if (tabPage == TAB_KEYS || tabPage == TAB_MACROS) {
            option->SetVisible(keysAndMacros);
        } else if (tabPage == TAB_SYSTEM) {
            option->SetVisible(device != nullptr && device->TypeCode() == DEVICE_KEYBOARD);  // the mouse's are on its page
        } else if (tabPage == TAB_VOICE || tabPage == TAB_MAGIC || tabPage == TAB_VIRTUAL) {
            option->SetVisible(device != nullptr && device->TypeCode() == DEVICE_HEADSET);
        }
        if (option->IsSelected() && option->IsVisible()) {
            page = tabPage;
        }
    }
    if (page == TAB_LIGHTING) {
        if (auto* lighting = FindControl<COptionUI>(L"deng_Op_tab")) {
            lighting->Selected(true, false);
        }
    }
    if (device != nullptr) {
        device->ShowFunctionPage(page);
    }
}

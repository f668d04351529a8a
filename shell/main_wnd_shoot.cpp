// The recoil panel's part of the main window: the mouse page's shoot panel takes its options, checks,
// edits and buttons; every other kind ignores them.
#include "devices/mouse/mouse_device.h"
#include "devices/mouse/shoot_control_ui.h"
#include "devices/page_names.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"
#include "ui/file_dialog.h"
#include "ui/layouts.h"
#include "ui/notifications.h"
#include "ui/option.h"

namespace {
constexpr wchar_t kShootFilter[] = L"Shoot Files(*.shoot)|*.shoot;||";
constexpr const wchar_t* kShootEdits[] = {L"bullet_x_eidt", L"bullet_y_eidt", L"bullet_delay_eidt"};

CZanithMouseDevice* MouseOf(CZanithUSBDevice* device) {
    return device != nullptr && device->TypeCode() == DEVICE_MOUSE ? dynamic_cast<CZanithMouseDevice*>(device)
                                                                   : nullptr;
}

bool IsShootEdit(const std::wstring& name) {
    for (const wchar_t* edit : kShootEdits) {
        if (name == edit) {
            return true;
        }
    }
    return false;
}

bool Selected(const TNotifyUI& msg) {
    const auto* option = dynamic_cast<const COptionUI*>(msg.pSender);
    return option != nullptr && option->IsSelected();
}
}  // namespace

void CMainWnd::OnShootCommand(TNotifyUI& msg) {
    CZanithMouseDevice* mouse = MouseOf(CurrentDevice());
    CShootControlUI* panel = mouse != nullptr ? mouse->ShootPanel() : nullptr;
    if (panel == nullptr || msg.pSender == nullptr) {
        return;
    }
    const std::wstring& name = msg.pSender->GetName();
    const std::wstring& type = msg.sType;
    if (type == kNotifySelectChanged) {
        if (const int gun = IndexAfter(name, L"shoot_gun_op_"); gun >= 0 && Selected(msg)) {
            panel->SelectGun(gun);
            panel->LoadBullet();
        } else if (const int bullet = IndexAfter(name, L"bullet_op_"); bullet >= 0 && Selected(msg)) {
            panel->SelectBullet(bullet);
        } else if (name == L"bullet_x_check") {
            panel->UpdateXLabel();
        } else if (name == L"bullet_y_check") {
            panel->UpdateYLabel();
        }
    } else if ((type == kNotifyReturn || type == kNotifyKillFocus) && IsShootEdit(name)) {
        if (!panel->SaveBullet()) {
            ShowMessageBox(this, L"", L"message_shoot_save_failed", m_scale, true, kMsgNotice);
        }
    } else if (type == kNotifyClick) {
        OnShootClick(*mouse, *panel, name);
    }
}

void CMainWnd::OnShootClick(CZanithMouseDevice& mouse, CShootControlUI& panel, const std::wstring& name) {
    if (name == L"bullet_selected_prev") {
        panel.PrevBullet();
    } else if (name == L"bullet_selected_next") {
        panel.NextBullet();
    } else if (name == L"shootdate_reset_btn") {
        panel.ResetGun();
    } else if (name == L"shootdate_import_btn") {
        const std::optional<std::wstring> path = ShowOpenFileDialog(this, {L"shoot", L"*.shoot", kShootFilter});
        if (path && !path->empty()) {
            if (const std::string problem = panel.ImportGun(*path); !problem.empty()) {
                DebugLine(L"shoot: " + Utf8ToWide(problem));
                ShowMessageBox(this, L"", L"message_shoot_import_failed", m_scale, true, kMsgNotice);
            }
        }
    } else if (name == L"shootdate_export_btn") {
        const std::wstring proposed = L"ShootData_" + std::to_wstring(panel.CurrentGun()) + L".shoot";
        const std::optional<std::wstring> path = ShowOpenFileDialog(this, {L"shoot", proposed, kShootFilter, true});
        if (path && !path->empty() && !panel.ExportGun(*path)) {
            ShowMessageBox(this, L"", L"message_shoot_export_failed", m_scale, true, kMsgNotice);
        }
    } else if (name == L"shootdate_save_btn") {
        WriteShootBlock(mouse);
    } else if (name == L"shoot_panel_btn" || name == L"shoot_back_btn") {
        // The panel is a page of the mouse's key pages, reached from the key page and back.
        if (auto* pages = FindSubControlAs<CTabLayoutUI>(&mouse, L"device_key_function_switch")) {
            pages->SelectItem(name == L"shoot_panel_btn" ? static_cast<CControlUI*>(&panel)
                                                         : mouse.FindSubControl(L"mouse_key_page"));
        }
    }
}

void CMainWnd::WriteShootBlock(CZanithMouseDevice& mouse) {
    const std::string problem = mouse.WriteShootBlock([this](int result) {
        if (result != LINK_OK) {
            ShowMessageBox(this, L"", L"message_shoot_write_failed", m_scale, true, kMsgNotice);
        }
    });
    if (!problem.empty()) {
        DebugLine(L"shoot: " + Utf8ToWide(problem));
        ShowMessageBox(this, L"", L"message_shoot_refused", m_scale, true, kMsgNotice);
    }
}

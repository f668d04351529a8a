#include "devices/mouse/shoot_control_ui.h"

#include <algorithm>

#include "devices/page_names.h"
#include "ui/edit.h"
#include "ui/label.h"
#include "ui/option.h"
#include "ui/resource_manager.h"

namespace {
constexpr uint32_t kMaxAmount = 255;
constexpr uint32_t kMaxDelay = 65535;

void SelectOption(CControlUI* control) {
    if (auto* option = dynamic_cast<COptionUI*>(control)) {
        option->Selected(true, false);  // chosen by the panel, not by a click: no notification
    }
}

void ShowText(CControlUI* control, const std::wstring& text) {
    if (control != nullptr) {
        control->SetText(text);
    }
}

void SetCheck(CControlUI* control, bool selected) {
    if (auto* check = dynamic_cast<COptionUI*>(control)) {
        check->Selected(selected, false);
    }
}

bool IsChecked(const CControlUI* control) {
    const auto* check = dynamic_cast<const COptionUI*>(control);
    return check != nullptr && check->IsSelected();
}
}  // namespace

void CShootControlUI::SetShootFolders(std::wstring userFolder, std::wstring factoryFolder) {
    m_user = std::move(userFolder);
    m_factory = std::move(factoryFolder);
}

void CShootControlUI::InitShootPanel() {
    Store().RestoreBrokenGuns();
}

void CShootControlUI::SelectGun(int gun) {
    m_gun = std::clamp(gun, 0, kShootGuns - 1);
    for (int g = 0; g < kShootGuns; ++g) {
        SetCheck(Find(Named(L"shoot_gun_op_", g)), g == m_gun);  // only one selected, with or without a group
    }
    if (auto* pictures = dynamic_cast<CTabLayoutUI*>(Find(L"shoot_image_display_switch"))) {
        pictures->SelectItem(m_gun);
    }
}

void CShootControlUI::SelectBullet(int bullet) {
    m_bullet = std::clamp(bullet, 0, kShootBullets - 1);
    SelectOption(Find(Named(L"bullet_op_", m_bullet)));
    ShowText(Find(L"bullet_select_index"), std::to_wstring(m_bullet + 1));
    LoadBullet();
}

void CShootControlUI::LoadBullet() {
    const ShootBullet bullet = Store().Bullet(m_gun, std::max(m_bullet, 0));
    SetCheck(Find(L"bullet_x_check"), bullet.left);
    SetCheck(Find(L"bullet_y_check"), bullet.up);
    UpdateXLabel();
    UpdateYLabel();
    ShowText(Find(L"bullet_x_eidt"), std::to_wstring(bullet.x));
    ShowText(Find(L"bullet_y_eidt"), std::to_wstring(bullet.y));
    ShowText(Find(L"bullet_delay_eidt"), std::to_wstring(bullet.delay));
}

uint32_t CShootControlUI::EditNumber(const wchar_t* name, uint32_t limit) {
    CControlUI* edit = Find(name);
    const uint32_t value = edit != nullptr ? NumberOfText(edit->GetText(), limit) : 0;
    if (edit != nullptr) {
        edit->SetText(std::to_wstring(value));
    }
    return value;
}

bool CShootControlUI::SaveBullet() {
    if (m_bullet < 0) {
        return false;
    }
    ShootBullet bullet;
    bullet.x = static_cast<uint8_t>(EditNumber(L"bullet_x_eidt", kMaxAmount));
    bullet.y = static_cast<uint8_t>(EditNumber(L"bullet_y_eidt", kMaxAmount));
    bullet.delay = static_cast<uint16_t>(EditNumber(L"bullet_delay_eidt", kMaxDelay));
    bullet.left = IsChecked(Find(L"bullet_x_check"));
    bullet.up = IsChecked(Find(L"bullet_y_check"));
    return Store().SaveBullet(m_gun, m_bullet, bullet);
}

bool CShootControlUI::ResetGun() {
    const bool reset = Store().ResetGun(m_gun);
    SelectBullet(m_bullet);
    return reset;
}

std::string CShootControlUI::ImportGun(const std::wstring& path) {
    std::string bytes;
    std::string problem = ReadChosenFile(path, kMaxShootFileBytes, bytes);
    if (problem.empty()) {
        problem = Store().ImportGun(m_gun, bytes);
    }
    SelectBullet(m_bullet);
    return problem;
}

bool CShootControlUI::ExportGun(const std::wstring& path) {
    const std::optional<std::string> bytes = Store().FileBytes(m_gun);
    return bytes && DiskFiles().Replace(path, *bytes);
}

void CShootControlUI::UpdateCheckLabel(const wchar_t* check, const wchar_t* selectedText, const wchar_t* clearedText) {
    CControlUI* control = Find(check);
    ShowText(control, CResourceManager::Instance().GetText(IsChecked(control) ? selectedText : clearedText));
}

void CShootControlUI::UpdateXLabel() {
    UpdateCheckLabel(L"bullet_x_check", L"mouse_move_to_left_text", L"mouse_move_to_right_text");
}

void CShootControlUI::UpdateYLabel() {
    UpdateCheckLabel(L"bullet_y_check", L"mouse_move_to_up_text", L"mouse_move_to_down_text");
}

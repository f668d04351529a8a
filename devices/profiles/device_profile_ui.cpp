#include "devices/profiles/device_profile_ui.h"

#include "link/device_tables.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/list.h"

namespace {
constexpr int kItemHeight = 28;
}  // namespace

void CDeviceProfileUI::SetProfileFolders(std::wstring folder, std::wstring defaultProfile) {
    m_folder = std::move(folder);
    m_defaultProfile = std::move(defaultProfile);
}

bool CDeviceProfileUI::LoadProfileList() {
    CProfileList list = List();
    if (!list.Load()) {
        return false;
    }
    ShowList(list);
    return true;
}

void CDeviceProfileUI::ShowList(const CProfileList& list) {
    if (auto* combo = FindSubControlAs<CComboUI>(this, L"device_profile_combo")) {
        combo->RemoveAll();
        for (const std::wstring& name : list.Names()) {
            auto* item = new CListLabelElementUI;
            item->SetFixedHeight(kItemHeight);
            item->SetText(name);
            item->SetToolTip(name);
            combo->Add(item);
        }
        combo->SelectItem(list.Selected(), false, false);
    }
    SetNameEditText(list.NameAt(list.Selected()));
    m_uuid = list.UuidAt(list.Selected());
}

ProfileResult CDeviceProfileUI::SelectProfile(int index, bool notify) {
    if (auto* combo = FindSubControlAs<CComboUI>(this, L"device_profile_combo")) {
        combo->SelectItem(index, false, notify);
    }
    CProfileList list = List();
    const ProfileResult result = list.Select(index);
    if (result == ProfileResult::Done) {
        SetNameEditText(list.NameAt(index));
        m_uuid = list.UuidAt(index);
    }
    return result;
}

int CDeviceProfileUI::GetSelectedIndex() {
    const auto* combo = FindSubControlAs<CComboUI>(this, L"device_profile_combo");
    return combo != nullptr ? combo->GetCurSel() : -1;
}

std::wstring CDeviceProfileUI::GetNameEditText() {
    CControlUI* edit = FindSubControl(L"device_profile_name_edit");
    return edit != nullptr ? edit->GetText() : std::wstring();
}

void CDeviceProfileUI::SetNameEditText(const std::wstring& text) {
    if (CControlUI* edit = FindSubControl(L"device_profile_name_edit")) {
        edit->SetText(text);
    }
}

void CDeviceProfileUI::ShowProfileMenu(bool visible) {
    if (CControlUI* menu = FindSubControl(L"profile_menu_layout")) {
        menu->SetVisible(visible);
    }
}

bool CDeviceProfileUI::IsProfileMenuVisible() {
    CControlUI* menu = FindSubControl(L"profile_menu_layout");
    return menu != nullptr && menu->IsVisible();
}

int CDeviceProfileUI::GetProfileCount() {
    CProfileList list = List();
    return list.Load() ? list.Count() : 0;
}

std::wstring CDeviceProfileUI::GetProfilePathAt(int index) {
    CProfileList list = List();
    return list.Load() ? list.ProfilePathAt(index) : std::wstring();
}

template <class Operation>
ProfileResult CDeviceProfileUI::Change(Operation operation) {
    CProfileList list = List();
    if (!list.Load()) {
        return ProfileResult::CannotRead;
    }
    const ProfileResult result = operation(list);
    ShowList(list);
    return result;
}

ProfileResult CDeviceProfileUI::NewProfile() {
    return Change([](CProfileList& list) { return list.Add(); });
}

ProfileResult CDeviceProfileUI::CopyProfile() {
    const int index = GetSelectedIndex();
    return Change([index](CProfileList& list) { return list.Copy(index); });
}

ProfileResult CDeviceProfileUI::DeleteProfile() {
    const int index = GetSelectedIndex();
    return Change([index](CProfileList& list) { return list.Remove(index); });
}

ProfileResult CDeviceProfileUI::RenameProfile(const std::wstring& name) {
    const int index = GetSelectedIndex();
    return Change([index, &name](CProfileList& list) { return list.Rename(index, name); });
}

ProfileResult CDeviceProfileUI::ImportProfile(const std::wstring& path, std::string& problem) {
    return Change([&](CProfileList& list) { return list.Import(path, problem); });
}

ProfileResult CDeviceProfileUI::ExportProfile(const std::wstring& path) {
    const int index = GetSelectedIndex();
    return Change([index, &path](CProfileList& list) { return list.Export(index, path); });
}

ProfileResult CDeviceProfileUI::ResetProfile() {
    const int index = GetSelectedIndex();
    const bool headset = m_kind == DEVICE_HEADSET;
    return Change([index, headset](CProfileList& list) { return list.Reset(index, headset); });
}

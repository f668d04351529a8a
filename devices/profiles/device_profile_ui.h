#pragma once
// CDeviceProfileUI ("DeviceProfileUI", tag "DeviceProfile"): the profile panel of a device page. The
// selector "device_profile_combo" shows the device's profile list in list order; the name edit
// "device_profile_name_edit" the selected profile's name; "profile_menu_layout" the operations. The
// list file is the model (CProfileList): every operation reads it again, changes it and shows the
// result, so the selector never shows a list the file does not hold.
//
// Controls are found by name inside the panel; a missing one makes its getters return empty and its
// setters do nothing. UI thread only.
#include <string>

#include "config/profile_list.h"
#include "ui/layouts.h"

class CDeviceProfileUI : public CHorizontalLayoutUI {
public:
    std::wstring GetClass() const override { return L"DeviceProfileUI"; }

    // The device type code (7: the headset, whose reset keeps the custom equaliser).
    void SetDeviceKind(int typeCode) { m_kind = typeCode; }
    // The profile folder (ending in a separator) and the factory profile file.
    void SetProfileFolders(std::wstring folder, std::wstring defaultProfile);

    // Reads (creating when needed) the list file and shows it; false when it cannot be read or made.
    bool LoadProfileList();
    // Shows a loaded list: one selector item per entry, its selection selected (no notification).
    void ShowList(const CProfileList& list);

    // Selects item index (sending "itemselect" only with notify), shows its name in the edit, records
    // the selection in the list file and takes its identifier as the current one.
    ProfileResult SelectProfile(int index, bool notify);
    // The selector's selection, or -1.
    int GetSelectedIndex();
    // The identifier of the profile last selected or shown.
    const std::wstring& GetCurrentUuid() const { return m_uuid; }
    std::wstring GetNameEditText();
    void SetNameEditText(const std::wstring& text);
    void ShowProfileMenu(bool visible);
    bool IsProfileMenuVisible();
    // The list file's number of profiles (read again), and a profile's file.
    int GetProfileCount();
    std::wstring GetProfilePathAt(int index);

    // The operations on the selected profile (or a new one). Each ends with the list shown again;
    // the selection changes only by DeleteProfile.
    ProfileResult NewProfile();
    ProfileResult CopyProfile();
    ProfileResult DeleteProfile();
    ProfileResult RenameProfile(const std::wstring& name);
    // problem says why a file was refused (NotAProfile).
    ProfileResult ImportProfile(const std::wstring& path, std::string& problem);
    ProfileResult ExportProfile(const std::wstring& path);
    ProfileResult ResetProfile();

private:
    CProfileList List() const { return CProfileList(m_folder, m_defaultProfile); }
    // Runs an operation on the list and shows the list as it then is.
    template <class Operation>
    ProfileResult Change(Operation operation);

    std::wstring m_folder;
    std::wstring m_defaultProfile;
    std::wstring m_uuid;
    int m_kind = 0;
};

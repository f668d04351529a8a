#pragma once
// A device's profile list file, "ProfileList.ini" (JSON) in its profile folder: the stored profiles in
// selector order and the selected one. Loading creates the list, and the first profile from the
// factory profile, when there is none yet, so a device always has a current profile to edit.
// Not thread-safe: the owning device object or page serialises its calls.
#include <string>

#include <json/value.h>

class CProfileList {
public:
    static constexpr const wchar_t* kFileName = L"ProfileList.ini";

    // folder ends with a separator; defaultProfile is the kind's factory profile file.
    CProfileList(std::wstring folder, std::wstring defaultProfile);

    // Reads the list; when it is missing, unparseable or empty, creates entry 0 "profile1" with a new
    // identifier, selects it, writes the list and writes the factory profile as its profile file.
    // Unparseable content is first kept as ProfileList.ini.bad. False when a file that had to be
    // written could not be, or when the list file is there but cannot be read (it is left alone).
    bool Load();
    int Count() const;
    // The selected index, within the list (0 when the stored one is out of range).
    int Selected() const;
    // Identifier and name of an entry; empty outside the list or for an identifier that is not a
    // plain file name (it would point outside the folder).
    std::wstring UuidAt(int index) const;
    std::wstring NameAt(int index) const;
    // Profile folder + identifier + ".Json"; empty when UuidAt is empty.
    std::wstring ProfilePathAt(int index) const;

private:
    bool Create();

    std::wstring m_folder;
    std::wstring m_defaultProfile;
    Json::Value m_list;
};

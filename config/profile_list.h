#pragma once
// A device's profile list file, "ProfileList.ini" (JSON) in its profile folder: the stored profiles in
// selector order and the selected one, and every operation on whole profiles. Loading creates the
// list, and the first profile from the factory profile, when there is none yet, so a device always
// has a current profile to edit.
//
// No operation loses a profile: each re-reads the list file, writes a new profile file before the
// list that names it, and on any failure leaves every file as it was (a new profile file already
// written is removed again). Identifiers are always made here; an identifier read from a file names a
// file only when it is a plain file name.
// Not thread-safe: the owning device object or page serialises its calls.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "config/file_access.h"

// How an operation on the list ended.
enum class ProfileResult {
    Done,
    NotFound,     // no such profile (index outside the list)
    NameTaken,    // another profile has the name (ignoring case)
    EmptyName,    // the name is empty or white space only
    LastProfile,  // the only profile cannot be deleted
    Full,         // the list holds kMaxProfiles already
    NotAProfile,  // an imported file is no profile file
    CannotRead,   // the list, a profile file or the factory profile cannot be read
    CannotWrite,  // a file could not be written; nothing was changed
};

// What went wrong, in words for an error line ("" for Done).
std::string ProfileProblem(ProfileResult result);

class CProfileList {
public:
    static constexpr const wchar_t* kFileName = L"ProfileList.ini";
    static constexpr int kMaxProfiles = 50;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // folder ends with a separator; defaultProfile is the kind's factory profile file.
    CProfileList(std::wstring folder, std::wstring defaultProfile, CFileAccess& files = DiskFiles());

    // Where new identifiers take their time from (the system clock unless set).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // Reads the list; when it is missing, unparseable or empty, creates entry 0 "profile1" with a new
    // identifier, selects it, writes the factory profile as its profile file and then the list.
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
    // Every entry's name, in list order.
    std::vector<std::wstring> Names() const;
    // The entry with the name (ignoring case), or -1.
    int IndexOfName(const std::wstring& name) const;

    // --- operations; each re-reads the list file first and writes it when it changes ---
    // Records the selection ("profileselect").
    ProfileResult Select(int index);
    // A new profile made from the factory profile, appended; an empty name takes the first free
    // "profile%d". At most kMaxProfiles profiles. The selection stays.
    ProfileResult Add(const std::wstring& name = {});
    // A copy of entry index's profile file, appended; an empty name takes "NAME copy" (" copy" again
    // while taken). The selection stays.
    ProfileResult Copy(int index, const std::wstring& name = {});
    // Removes the entry and its profile file (not while another entry names the same file). When it
    // was the selected one, the one before it is selected (the first when it was the first). The
    // only profile is never removed (LastProfile).
    ProfileResult Remove(int index);
    // Renames entry index, in the list and in its profile file. EmptyName for a name that is empty
    // after trimming white space, NameTaken when another entry has it (ignoring case); the entry's own
    // name in other case is accepted.
    ProfileResult Rename(int index, const std::wstring& name);
    // Checks the file (CheckProfileImport) and appends it under a new identifier, named after the file
    // ("set", "set(1)", "set(1)(2)" while taken); the rest of the document is stored as it came.
    // NotAProfile with problem set when the file is refused. The selection stays.
    ProfileResult Import(const std::wstring& path, std::string& problem);
    // Writes entry index's profile file to path.
    ProfileResult Export(int index, const std::wstring& path);
    // Replaces entry index's profile with the factory profile, keeping its name and identifier; with
    // keepEqualiser the custom equaliser ("CustomEQNameInfo", "CustomEQHzValueInfo" of "Device"[0])
    // of the old profile stays. A factory profile that cannot be read leaves the profile as it was.
    ProfileResult Reset(int index, bool keepEqualiser);

private:
    bool Create();
    // The list file read again before a change; false (and the list kept) when it holds no profile.
    bool Reload();
    // A fresh identifier that neither an entry nor a file of the folder has.
    std::string FreshUuid() const;
    bool UuidTaken(const std::string& uuid) const;
    // Writes profile (named and identified as the new entry) as its file, then the list with the entry
    // appended; on failure neither file is left changed.
    ProfileResult Append(const std::wstring& name, Json::Value profile);
    // Writes list as the list file; m_list takes it only when written.
    bool WriteList(Json::Value list);
    std::wstring PathOf(const std::string& uuid) const;

    std::wstring m_folder;
    std::wstring m_defaultProfile;
    CFileAccess& m_files;
    Clock m_clock = [] { return std::chrono::system_clock::now(); };
    Json::Value m_list;
};

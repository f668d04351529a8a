/*
 * Keeps the list document in m_list and runs each whole-profile operation against it. Every
 * operation after Load first calls Reload (Import only after checking its file) so it works on the
 * list file as it is on disk, then checks index and name. When the list changes, a modified copy
 * goes through WriteList, which adopts it only once written. New profiles pass through FreshUuid,
 * NameProfile and Append, which writes the profile file before the entry that names it. Paths of
 * existing entries come from UuidAt, so only plain file stems become file names under m_folder.
 */
#include "config/profile_list.h"

#include <utility>

#include "config/file_names.h"
#include "config/json_access.h"
#include "config/json_file.h"
#include "config/profile_import.h"
#include "config/profile_names.h"
#include "platform/debug.h"
#include "platform/text.h"

namespace {
constexpr const char* kList = "profilelist";
constexpr const char* kSelect = "profileselect";
constexpr const char* kName = "profilename";
constexpr const char* kUuid = "profileUUID";
// The custom equaliser of a headset profile, kept over a reset.
constexpr const char* kEqualiserSections[] = {"CustomEQNameInfo", "CustomEQHzValueInfo"};

Json::Value MakeEntry(const std::wstring& name, const std::string& uuid) {
    Json::Value entry(Json::objectValue);
    entry[kName] = WideToUtf8(name);
    entry[kUuid] = uuid;
    entry["profileislink"] = 0;
    entry["profilelinkmame"] = "";
    return entry;
}

// Stamps the list's name and identifier into the profile document itself; anything that is not a
// JSON object is first replaced by an empty object so the two members can be set.
void NameProfile(Json::Value& profile, const std::wstring& name, const std::string& uuid) {
    if (!profile.isObject()) {
        profile = Json::Value(Json::objectValue);
    }
    profile[kName] = WideToUtf8(name);
    profile[kUuid] = uuid;
}
}  // namespace

// Linear lookup; Done has no row and so gets an empty string, and the Full text is built from
// kMaxProfiles.
std::string ProfileProblem(ProfileResult result) {
    static const std::pair<ProfileResult, std::string> kProblems[] = {
        {ProfileResult::NotFound, "no such profile"},
        {ProfileResult::NameTaken, "another profile has that name"},
        {ProfileResult::EmptyName, "a profile name cannot be empty"},
        {ProfileResult::LastProfile, "the only profile cannot be deleted"},
        {ProfileResult::Full, "the device has " + std::to_string(CProfileList::kMaxProfiles) + " profiles already"},
        {ProfileResult::NotAProfile, "the file is no profile"},
        {ProfileResult::CannotRead, "a profile file cannot be read"},
        {ProfileResult::CannotWrite, "a profile file cannot be written"},
    };
    for (const auto& [problem, text] : kProblems) {
        if (problem == result) {
            return text;
        }
    }
    return {};
}

CProfileList::CProfileList(std::wstring folder, std::wstring defaultProfile, CFileAccess& files)
    : m_folder(std::move(folder)), m_defaultProfile(std::move(defaultProfile)), m_files(files) {}

// m_list takes whatever the file held; Create runs only when Count finds no entries there.
bool CProfileList::Load() {
    m_list = LoadJsonFile(m_folder + kFileName, m_files);
    if (Count() > 0) {
        return true;
    }
    return Create();
}

bool CProfileList::Create() {
    // A list file that is there but cannot be read is left alone; content that is no JSON object is
    // kept beside it.
    std::optional<Json::Value> root = LoadRootForUpdate(m_folder + kFileName, m_files);
    if (!root) {
        return false;
    }
    Json::Value list = std::move(*root);
    // The profile file is written before the list so a written list never names a file that was
    // not written; the factory profile becomes profile1 with the new identifier.
    const std::string uuid = FreshUuid();
    Json::Value profile = LoadJsonFile(m_defaultProfile, m_files);
    NameProfile(profile, L"profile1", uuid);
    if (WriteJsonFile(PathOf(uuid), profile, m_files) != 1) {
        return false;
    }
    // Whatever profilelist held is replaced by a one-entry array, and the selection is reset to
    // that entry.
    Json::Value& entries = ObjectMember(list, kList);
    entries = Json::Value(Json::arrayValue);
    entries.append(MakeEntry(L"profile1", uuid));
    list[kSelect] = 0;
    if (!WriteList(std::move(list))) {
        m_files.Remove(PathOf(uuid));
        return false;
    }
    return true;
}

// Unlike Load this never creates a list: a file that now holds no entries leaves m_list untouched
// and makes the calling operation return CannotRead.
bool CProfileList::Reload() {
    Json::Value list = LoadJsonFile(m_folder + kFileName, m_files);
    const Json::Value& entries = MemberOf(list, kList);
    if (!entries.isArray() || entries.empty()) {
        DebugLine(L"profiles: " + m_folder + kFileName + L" holds no profile now; nothing is changed");
        return false;
    }
    m_list = std::move(list);
    return true;
}

// The file is written first and m_list adopts the new list only on success, so a failed write
// leaves m_list as it was.
bool CProfileList::WriteList(Json::Value list) {
    if (WriteJsonFile(m_folder + kFileName, list, m_files) != 1) {
        return false;
    }
    m_list = std::move(list);
    return true;
}

int CProfileList::Count() const {
    const Json::Value& list = MemberOf(m_list, kList);
    return list.isArray() ? static_cast<int>(list.size()) : 0;
}

// A stored selection outside the list falls back to 0: with three entries, a stored 5 or -1 reads
// as 0.
int CProfileList::Selected() const {
    const int selected = JsonInt(MemberOf(m_list, kSelect));
    return selected >= 0 && selected < Count() ? selected : 0;
}

std::wstring CProfileList::UuidAt(int index) const {
    const std::wstring uuid = JsonText(MemberOf(ElementOf(MemberOf(m_list, kList), index), kUuid));
    // An identifier that is not a plain file stem is reported as empty, so ProfilePathAt and
    // Remove never build a path from it.
    return IsPlainFileStem(uuid) ? uuid : std::wstring();
}

std::wstring CProfileList::NameAt(int index) const {
    return JsonText(MemberOf(ElementOf(MemberOf(m_list, kList), index), kName));
}

std::wstring CProfileList::ProfilePathAt(int index) const {
    const std::wstring uuid = UuidAt(index);
    return uuid.empty() ? std::wstring() : m_folder + uuid + L".Json";
}

std::wstring CProfileList::PathOf(const std::string& uuid) const {
    return m_folder + Utf8ToWide(uuid) + L".Json";
}

std::vector<std::wstring> CProfileList::Names() const {
    std::vector<std::wstring> names;
    for (int i = 0; i < Count(); ++i) {
        names.push_back(NameAt(i));
    }
    return names;
}

int CProfileList::IndexOfName(const std::wstring& name) const {
    for (int i = 0; i < Count(); ++i) {
        if (EqualsNoCase(NameAt(i), name)) {
            return i;
        }
    }
    return -1;
}

// An identifier counts as taken when any entry names it, or when its file in the folder reads as
// non-empty or is held unreadable, so such a file is not overwritten.
bool CProfileList::UuidTaken(const std::string& uuid) const {
    for (const Json::Value& entry : MemberOf(m_list, kList)) {
        if (JsonText(MemberOf(entry, kUuid)) == Utf8ToWide(uuid)) {
            return true;
        }
    }
    const std::wstring path = PathOf(uuid);
    return !m_files.Read(path).empty() || m_files.HoldsUnreadable(path);
}

std::string CProfileList::FreshUuid() const {
    // Two profiles made within one millisecond would share the time stamp, and the second would
    // overwrite the first's file: the next free millisecond is taken instead.
    std::chrono::system_clock::time_point when = m_clock();
    // Example: when the stamps of the current millisecond and the next are both taken, the loop
    // moves two milliseconds on and returns that third stamp.
    std::string uuid = MakeTimeStampName(when);
    while (UuidTaken(uuid)) {
        when += std::chrono::milliseconds(1);
        uuid = MakeTimeStampName(when);
    }
    return uuid;
}

// The list is copied so that m_list changes only through a successful WriteList.
ProfileResult CProfileList::Append(const std::wstring& name, Json::Value profile) {
    const std::string uuid = FreshUuid();
    NameProfile(profile, name, uuid);
    if (WriteJsonFile(PathOf(uuid), profile, m_files) != 1) {
        return ProfileResult::CannotWrite;
    }
    Json::Value list = m_list;
    ObjectMember(list, kList).append(MakeEntry(name, uuid));
    if (!WriteList(std::move(list))) {
        m_files.Remove(PathOf(uuid));  // no list names it
        return ProfileResult::CannotWrite;
    }
    return ProfileResult::Done;
}

ProfileResult CProfileList::Select(int index) {
    if (!Reload()) {
        return ProfileResult::CannotRead;
    }
    if (index < 0 || index >= Count()) {
        return ProfileResult::NotFound;
    }
    Json::Value list = m_list;
    list[kSelect] = index;
    return WriteList(std::move(list)) ? ProfileResult::Done : ProfileResult::CannotWrite;
}

ProfileResult CProfileList::Add(const std::wstring& name) {
    if (!Reload()) {
        return ProfileResult::CannotRead;
    }
    // The limit is checked before the name, so a full list reports Full even for a taken name.
    if (Count() >= kMaxProfiles) {
        return ProfileResult::Full;
    }
    const std::wstring chosen = name.empty() ? NextNewProfileName(Names()) : name;
    // Trimming only decides emptiness; the name is stored as given, surrounding white space
    // included.
    if (TrimmedProfileName(chosen).empty()) {
        return ProfileResult::EmptyName;
    }
    if (IndexOfName(chosen) >= 0) {
        return ProfileResult::NameTaken;
    }
    return Append(chosen, LoadJsonFile(m_defaultProfile, m_files));
}

ProfileResult CProfileList::Copy(int index, const std::wstring& name) {
    if (!Reload()) {
        return ProfileResult::CannotRead;
    }
    if (index < 0 || index >= Count()) {
        return ProfileResult::NotFound;
    }
    const std::wstring chosen = name.empty() ? NextCopyName(Names(), NameAt(index)) : name;
    if (TrimmedProfileName(chosen).empty()) {
        return ProfileResult::EmptyName;
    }
    if (IndexOfName(chosen) >= 0) {
        return ProfileResult::NameTaken;
    }
    const std::wstring source = ProfilePathAt(index);
    // An entry whose identifier is not a plain stem has no path and is treated as unreadable.
    Json::Value profile = source.empty() ? Json::Value() : LoadJsonFile(source, m_files);
    if (!profile.isObject()) {
        return ProfileResult::CannotRead;  // an empty copy would pass for the profile
    }
    return Append(chosen, std::move(profile));
}

ProfileResult CProfileList::Remove(int index) {
    if (!Reload()) {
        return ProfileResult::CannotRead;
    }
    if (index < 0 || index >= Count()) {
        return ProfileResult::NotFound;
    }
    if (Count() == 1) {
        return ProfileResult::LastProfile;
    }
    // The identifier is taken before the entry is removed, since afterwards the index names
    // another entry.
    const std::wstring uuid = UuidAt(index);
    const int selected = Selected();
    Json::Value list = m_list;
    Json::Value removed;
    list[kList].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    // Examples with entries 0 to 3: removing 1 while 2 is selected gives 1; removing 2 while 2 is
    // selected gives 1; removing 0 while 0 is selected keeps 0, now the former entry 1; removing 3
    // while 1 is selected keeps 1.
    list[kSelect] = selected > index || (selected == index && index > 0) ? selected - 1 : selected;
    if (!WriteList(std::move(list))) {
        return ProfileResult::CannotWrite;
    }
    // The file goes only once no entry names it, and only when nothing else uses it.
    bool shared = false;
    // This scan runs over the list just written, so it sees only the remaining entries.
    for (int i = 0; i < Count(); ++i) {
        shared = shared || UuidAt(i) == uuid;
    }
    // A file that cannot be removed only leaves a debug line; the list is already written and the
    // result stays Done.
    if (!uuid.empty() && !shared && !m_files.Remove(m_folder + uuid + L".Json")) {
        DebugLine(L"profiles: the file of the deleted profile " + uuid + L" could not be removed");
    }
    return ProfileResult::Done;
}

ProfileResult CProfileList::Rename(int index, const std::wstring& name) {
    if (!Reload()) {
        return ProfileResult::CannotRead;
    }
    if (index < 0 || index >= Count()) {
        return ProfileResult::NotFound;
    }
    if (TrimmedProfileName(name).empty()) {
        return ProfileResult::EmptyName;
    }
    for (int i = 0; i < Count(); ++i) {
        if (i != index && EqualsNoCase(NameAt(i), name)) {
            return ProfileResult::NameTaken;
        }
    }
    Json::Value list = m_list;
    list[kList][index][kName] = WideToUtf8(name);
    if (!WriteList(std::move(list))) {
        return ProfileResult::CannotWrite;
    }
    // The name inside the profile file only mirrors the list's.
    const std::wstring path = ProfilePathAt(index);
    std::optional<Json::Value> profile = path.empty() ? std::nullopt : LoadRootForUpdate(path, m_files);
    if (profile) {
        (*profile)[kName] = WideToUtf8(name);
        // Failing here still returns Done, because the list already carries the new name.
        if (WriteJsonFile(path, *profile, m_files) != 1) {
            DebugLine(L"profiles: the new name could not be written into " + path);
        }
    }
    return ProfileResult::Done;
}

ProfileResult CProfileList::Import(const std::wstring& path, std::string& problem) {
    // The file is checked before the list is re-read, so a refused file returns NotAProfile even
    // when the list could not be read.
    std::optional<Json::Value> profile = CheckProfileImport(m_files.Read(path), problem);
    if (!profile) {
        return ProfileResult::NotAProfile;
    }
    if (!Reload()) {
        return ProfileResult::CannotRead;
    }
    const std::wstring title = TrimmedProfileName(FileTitleOf(path));
    // A title that trims to nothing gets the next profileN name; otherwise the trimmed title is
    // used, so with set already listed the name becomes set(1).
    const std::wstring name = title.empty() ? NextNewProfileName(Names()) : NextImportName(Names(), title);
    const ProfileResult result = Append(name, std::move(*profile));
    if (result == ProfileResult::Done) {
        m_files.Remove(m_folder + L".Json");  // the file of a profile without identifier
    }
    return result;
}

ProfileResult CProfileList::Export(int index, const std::wstring& path) {
    if (!Reload()) {
        return ProfileResult::CannotRead;
    }
    if (index < 0 || index >= Count()) {
        return ProfileResult::NotFound;
    }
    const std::wstring source = ProfilePathAt(index);
    // Only an object is exported; anything else gives CannotRead and path is not written.
    const Json::Value profile = source.empty() ? Json::Value() : LoadJsonFile(source, m_files);
    if (!profile.isObject()) {
        return ProfileResult::CannotRead;
    }
    return WriteJsonFile(path, profile, m_files) == 1 ? ProfileResult::Done : ProfileResult::CannotWrite;
}

ProfileResult CProfileList::Reset(int index, bool keepEqualiser) {
    if (!Reload()) {
        return ProfileResult::CannotRead;
    }
    const std::wstring path = ProfilePathAt(index);
    if (path.empty()) {
        // An empty path means either an index outside the list or an identifier that is not a
        // plain stem, and the two are reported apart.
        return index < 0 || index >= Count() ? ProfileResult::NotFound : ProfileResult::CannotRead;
    }
    Json::Value profile = LoadJsonFile(m_defaultProfile, m_files);
    // This check comes before anything is written, so a factory profile without an object as
    // Device element 0 leaves the entry's file as it was.
    if (!ElementOf(MemberOf(profile, "Device"), 0).isObject()) {
        return ProfileResult::CannotRead;
    }
    NameProfile(profile, NameAt(index), WideToUtf8(UuidAt(index)));
    if (keepEqualiser) {
        // Each equaliser section is copied only when the old Device element 0 has it; a missing
        // one leaves the factory section in place.
        const Json::Value old = LoadJsonFile(path, m_files);
        const Json::Value& device = ElementOf(MemberOf(old, "Device"), 0);
        for (const char* section : kEqualiserSections) {
            if (device.isObject() && device.isMember(section)) {
                profile["Device"][0][section] = device[section];
            }
        }
    }
    return WriteJsonFile(path, profile, m_files) == 1 ? ProfileResult::Done : ProfileResult::CannotWrite;
}

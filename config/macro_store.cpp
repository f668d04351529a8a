/*
 * Keeps a device's macro list file and one file per macro in a folder, through a CFileAccess.
 * Nothing is cached: each call rereads the list from disk, so the list file is the only shared
 * state. Changes load it through ListForUpdate, edit the "MacroInfo" array and write the whole
 * list back with WriteList. Macro files are reached through MacroPath, which yields a path only
 * for an in-range index whose Guid passes IsVisibleFileStem. The free functions renumber profile
 * key assignments after a removal and read a file offered for import.
 */
#include "config/macro_store.h"

#include "config/basic_profiledata.h"
#include "config/json_access.h"
#include "config/json_file.h"

// Only a pointer to files is kept, so the caller's object must outlive the store.
CMacroStore::CMacroStore(std::wstring folder, CFileAccess& files) : m_folder(std::move(folder)), m_files(&files) {}

std::vector<MacroEntry> CMacroStore::Entries() const {
    return MacroEntriesOf(LoadJsonFile(ListPath(), *m_files));
}

std::vector<std::wstring> CMacroStore::Names() const {
    return MacroNamesOf(LoadJsonFile(ListPath(), *m_files));
}

std::wstring CMacroStore::MacroPath(size_t index) const {
    const std::vector<MacroEntry> entries = Entries();
    // Both an index past the list and a Guid that fails IsVisibleFileStem give an empty path, so
    // no entry becomes a path.
    if (index >= entries.size() || !IsVisibleFileStem(entries[index].guid)) {
        return {};
    }
    return m_folder + entries[index].guid + L".mac";
}

// A root without a "MacroInfo" array gets an empty one, so size() and append() below work. The
// other members of the root stay.
std::optional<Json::Value> CMacroStore::ListForUpdate() const {
    std::optional<Json::Value> list = LoadRootForUpdate(ListPath(), *m_files);
    if (list && !(*list)["MacroInfo"].isArray()) {
        (*list)["MacroInfo"] = Json::Value(Json::arrayValue);
    }
    return list;
}

bool CMacroStore::WriteList(const Json::Value& list) {
    // The folder is created first so that the first write in a new folder can succeed.
    m_files->CreateFolderOf(ListPath());
    // Success is WriteJsonFile returning 1.
    return WriteJsonFile(ListPath(), list, *m_files) == 1;
}

std::optional<size_t> CMacroStore::Add() {
    std::optional<Json::Value> list = ListForUpdate();
    if (!list) {
        return std::nullopt;
    }
    Json::Value& info = (*list)["MacroInfo"];
    if (info.size() >= kMaxMacros) {
        return std::nullopt;
    }
    Json::Value entry(Json::objectValue);
    // The name comes from the list being changed; with macro_1 and macro_2 present, the new one is
    // macro_3.
    entry["MacroName"] = WideToUtf8(NextMacroName(MacroNamesOf(*list)));
    entry["Guid"] = WideToUtf8(NewGuidText());
    info.append(entry);
    if (!WriteList(*list)) {
        return std::nullopt;
    }
    // The appended entry is last, so its number is size() - 1.
    return info.size() - 1;
}

CMacroStore::Renamed CMacroStore::Rename(size_t index, const std::wstring& name) {
    std::optional<Json::Value> list = ListForUpdate();
    // The index is checked before the name, so an out-of-range index reports NoMacro even for an
    // empty name.
    if (!list || index >= (*list)["MacroInfo"].size()) {
        return Renamed::NoMacro;
    }
    switch (CheckMacroRename(MacroNamesOf(*list), index, name)) {
    case MacroRename::Empty: return Renamed::Empty;
    case MacroRename::Duplicate: return Renamed::Duplicate;
    case MacroRename::Allowed: break;
    }
    ObjectMember((*list)["MacroInfo"][static_cast<Json::ArrayIndex>(index)], "MacroName") = WideToUtf8(name);
    return WriteList(*list) ? Renamed::Done : Renamed::NotWritten;
}

bool CMacroStore::Remove(size_t index) {
    std::optional<Json::Value> list = ListForUpdate();
    if (!list || index >= (*list)["MacroInfo"].size()) {
        return false;
    }
    // The path is taken before the entry leaves, because MacroPath rereads the list by index and
    // afterwards would name the next macro's file.
    const std::wstring file = MacroPath(index);
    Json::Value removed;
    (*list)["MacroInfo"].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    if (!WriteList(*list)) {
        return false;
    }
    // The file goes only after the list was written, so a failed write leaves both in place.
    if (!file.empty()) {
        m_files->Remove(file);
    }
    return true;
}

std::vector<MacroEvent> CMacroStore::Events(size_t index) const {
    const std::wstring file = MacroPath(index);
    return file.empty() ? std::vector<MacroEvent>{} : MacroEventsOf(LoadJsonFile(file, *m_files));
}

bool CMacroStore::SaveEvents(size_t index, const std::vector<MacroEvent>& events) {
    // Both reads come from the same list file, so a non-empty path means index lies within
    // entries.
    const std::vector<MacroEntry> entries = Entries();
    const std::wstring file = MacroPath(index);
    if (file.empty()) {
        return false;
    }
    return WriteJsonFile(file, MacroDocument(entries[index].name, entries[index].guid, events), *m_files) == 1;
}

CMacroStore::Imported CMacroStore::Import(std::string_view bytes) {
    // The bytes are checked before anything is written, so a rejected file changes nothing.
    if (std::string problem = MacroFileProblem(bytes); !problem.empty()) {
        return {std::nullopt, "the file " + problem};
    }
    if (Entries().size() >= kMaxMacros) {
        return {std::nullopt, "the device has " + std::to_string(kMaxMacros) + " macros already"};
    }
    // The macro file goes first, so a list entry never names a file that is not there.
    const std::wstring guid = NewGuidText();
    const std::wstring file = m_folder + guid + L".mac";
    m_files->CreateFolderOf(file);
    // The bytes are stored unchanged, under a new Guid rather than the one inside the file.
    if (!m_files->Replace(file, bytes)) {
        return {std::nullopt, "cannot write " + WideToUtf8(file)};
    }
    std::optional<Json::Value> list = ListForUpdate();
    if (list) {
        Json::Value entry(Json::objectValue);
        entry["MacroName"] = WideToUtf8(NextMacroName(MacroNamesOf(*list)));
        entry["Guid"] = WideToUtf8(guid);
        (*list)["MacroInfo"].append(entry);
    }
    // If the list cannot be loaded or written, the macro file just written is removed again.
    if (!list || !WriteList(*list)) {
        m_files->Remove(file);
        return {std::nullopt, "cannot write " + WideToUtf8(ListPath())};
    }
    return {(*list)["MacroInfo"].size() - 1, {}};
}

std::optional<std::string> CMacroStore::FileBytes(size_t index) const {
    const std::wstring file = MacroPath(index);
    // An empty read counts as unreadable and gives nullopt.
    std::string bytes = file.empty() ? std::string() : m_files->Read(file);
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

int RenumberProfilesAfterRemoval(const std::vector<std::wstring>& profileFiles, size_t removed, CFileAccess& files) {
    int failed = 0;
    for (const std::wstring& path : profileFiles) {
        const Json::Value root = LoadJsonFile(path, files);
        // Only the first element of "Device" is used; files where it is not an object are skipped.
        const Json::Value& document = ElementOf(MemberOf(root, "Device"), 0);
        if (!document.isObject()) {
            continue;
        }
        // A fresh profile per file keeps state from leaking between files.
        CBasicProfiledata profile(files);
        profile.SetDocument(document);
        std::vector<KeyEntry> keys = profile.ReadKeyAssignments();
        // Files whose keys did not change are not rewritten.
        if (!RenumberAfterRemoval(keys, removed)) {
            continue;
        }
        profile.WriteKeyAssignments(keys);
        // The path is set before SaveDocument so that it writes back to the file it was read from.
        profile.SetProfilePath(path);
        failed += profile.SaveDocument() == 1 ? 0 : 1;
    }
    return failed;
}

std::string ReadMacroImport(const std::wstring& path, std::string& bytes) {
    return ReadChosenFile(path, kMaxMacroFileBytes, bytes);
}

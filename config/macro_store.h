#pragma once
// A device's macros on disk: the list file "macro.config" ({"MacroInfo": [{"MacroName", "Guid"}]}, the
// array position is the macro number) and one file per macro, its Guid plus ".mac", in the same
// (profile) folder. Every write is atomic; a Guid that is not a visible file stem of the folder names no
// file, so no entry reaches a path outside it. Not thread-safe: the owning page or command serialises
// its calls.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_access.h"
#include "config/macro_events.h"
#include "config/macro_list.h"

class CMacroStore {
public:
    static constexpr const wchar_t* kListFile = L"macro.config";

    // folder ends with a separator; files must outlive the store.
    explicit CMacroStore(std::wstring folder, CFileAccess& files = DiskFiles());

    std::wstring ListPath() const { return m_folder + kListFile; }
    // The entries by macro number; none when the list file is missing or damaged.
    std::vector<MacroEntry> Entries() const;
    std::vector<std::wstring> Names() const;
    // The file of macro index; empty outside the list or for a Guid that names no file of the folder.
    std::wstring MacroPath(size_t index) const;

    // Appends "macro_N" with a fresh Guid; its number, or nullopt when kMaxMacros exist or the list
    // cannot be written.
    std::optional<size_t> Add();
    enum class Renamed { Done, NoMacro, Empty, Duplicate, NotWritten };
    Renamed Rename(size_t index, const std::wstring& name);
    // Takes macro index out of the list and removes its file. False, nothing changed, when the index
    // is outside the list or the list cannot be written.
    bool Remove(size_t index);

    // The events of macro index's file; none when it is missing or damaged.
    std::vector<MacroEvent> Events(size_t index) const;
    // Writes macro index's file ("MacroName" and "Guid" of its entry, the events, "Version" 64).
    bool SaveEvents(size_t index, const std::vector<MacroEvent>& events);

    struct Imported {
        std::optional<size_t> index;  // the new macro; nullopt with problem set when nothing was written
        std::string problem;
    };
    // Adds a macro whose file is bytes as they are, after MacroFileProblem found nothing wrong; a
    // damaged or hostile file, a full list or a failed write leaves every file as it was.
    Imported Import(std::string_view bytes);
    // The bytes of macro index's file; nullopt when it has none that can be read.
    std::optional<std::string> FileBytes(size_t index) const;

private:
    std::optional<Json::Value> ListForUpdate() const;
    bool WriteList(const Json::Value& list);

    std::wstring m_folder;
    CFileAccess* m_files;
};

// Reads a file offered for import (a path of the user's choice) into bytes, at most
// kMaxMacroFileBytes of it; the reason when it cannot be read or is larger, else empty.
std::string ReadMacroImport(const std::wstring& path, std::string& bytes);

// After macro `removed` left the list: renumbers the keys of each profile file (RenumberAfterRemoval)
// and rewrites the files whose keys changed. The number of files that could not be rewritten.
int RenumberProfilesAfterRemoval(const std::vector<std::wstring>& profileFiles, size_t removed,
                                 CFileAccess& files = DiskFiles());

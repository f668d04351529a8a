#pragma once
// Where the configuration files live: on disk for the program, in memory for fuzzing, so that every
// reader and writer can run without file system cost. Paths are wide text.
#include <map>
#include <string>
#include <string_view>

class CFileAccess {
public:
    virtual ~CFileAccess() = default;
    // The whole file; empty when it is missing, empty or cannot be read.
    virtual std::string Read(const std::wstring& path) = 0;
    // True when something is at `path` that Read cannot give, so it must not be replaced.
    virtual bool HoldsUnreadable(const std::wstring& path) = 0;
    // Replaces the whole file at once. False on failure, the old file whole.
    virtual bool Replace(const std::wstring& path, std::string_view bytes) = 0;
    // Creates the folder that `path` names a file in, when missing.
    virtual void CreateFolderOf(const std::wstring& path) = 0;
    // Removes the file; true when it is gone (also when it was never there).
    virtual bool Remove(const std::wstring& path) = 0;
};

// The real files (readjsonFile and ReplaceFileContents).
CFileAccess& DiskFiles();

// Files kept in memory by path: nothing is unreadable and every write succeeds.
class CMemoryFiles : public CFileAccess {
public:
    std::string Read(const std::wstring& path) override;
    bool HoldsUnreadable(const std::wstring&) override { return false; }
    bool Replace(const std::wstring& path, std::string_view bytes) override;
    void CreateFolderOf(const std::wstring&) override {}
    bool Remove(const std::wstring& path) override;

private:
    std::map<std::wstring, std::string> m_files;
};

// Reads a file the user chose (an import) into bytes, at most limit bytes of it; the reason when it
// is no regular file, cannot be read or is larger, else empty.
std::string ReadChosenFile(const std::wstring& path, size_t limit, std::string& bytes);

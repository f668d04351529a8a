/*
 * Gives the program's files as one static disk-backed CFileAccess and the fuzzing files as a map
 * from path to bytes, so profile and INI code run the same way against either. Disk reads go
 * through readjsonFile, and whole-file writes go through ReplaceFileContents with the path turned
 * into UTF-8. ReadChosenFile stands apart from both: it reads an import file directly, caps it at
 * a byte limit and reports any problem as a text reason.
 */
#include "config/file_access.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/atomic_file.h"
#include "config/json_file.h"

namespace {
class CDiskFiles : public CFileAccess {
public:
    std::string Read(const std::wstring& path) override { return readjsonFile(path); }

    // A missing path, or one whose status cannot be read, counts as empty and may be written; a
    // folder or any other entry that is not a regular file is never replaced.
    bool HoldsUnreadable(const std::wstring& path) override {
        const std::filesystem::path name(path);
        std::error_code error;
        const auto status = std::filesystem::status(name, error);
        if (error || !std::filesystem::exists(status)) {
            return false;
        }
        if (!std::filesystem::is_regular_file(status)) {
            return true;
        }
        // A file that reads empty but has bytes (or whose size is unknown) could not be read.
        return std::filesystem::file_size(name, error) != 0;
    }

    bool Replace(const std::wstring& path, std::string_view bytes) override {
        return ReplaceFileContents(WideToUtf8(path), bytes);
    }

    void CreateFolderOf(const std::wstring& path) override {
        std::error_code ignored;
        // Creation errors are swallowed, so this call reports nothing.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    }

    bool Remove(const std::wstring& path) override {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(path), error);
        // std::filesystem::remove sets no error for a path that does not exist, so that case
        // returns true, as the interface requires.
        return !error;
    }
};
}  // namespace

CFileAccess& DiskFiles() {
    // A function-local static, so there is one disk instance, built on first use.
    static CDiskFiles files;
    return files;
}

std::string CMemoryFiles::Read(const std::wstring& path) {
    const auto found = m_files.find(path);
    return found == m_files.end() ? std::string() : found->second;
}

bool CMemoryFiles::Replace(const std::wstring& path, std::string_view bytes) {
    // assign replaces any earlier bytes kept for the path and creates the entry when the path is
    // new.
    m_files[path].assign(bytes);
    return true;
}

bool CMemoryFiles::Remove(const std::wstring& path) {
    m_files.erase(path);
    return true;
}

std::string ReadChosenFile(const std::wstring& path, size_t limit, std::string& bytes) {
    const std::filesystem::path file(WideToUtf8(path));
    // The reason is built in advance because both the size check and the check after reading
    // return it.
    const std::string tooLarge = WideToUtf8(path) + " is larger than " + std::to_string(limit) + " bytes";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return WideToUtf8(path) + " is no file that can be read";
    }
    const uintmax_t size = std::filesystem::file_size(file, error);
    // A size that cannot be found is also reported as too large.
    if (error || size > limit) {
        return tooLarge;
    }
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A stream that failed to open has failbit set without eof, so this reports it as a file that
    // cannot be read.
    if (!in.good() && !in.eof()) {
        return WideToUtf8(path) + " cannot be read";
    }
    // The size was checked before reading, but the file can grow in the meantime: with limit 100,
    // a stat of 90 bytes and 120 bytes read, this returns the too-large reason.
    if (bytes.size() > limit) {  // grew while being read
        return tooLarge;
    }
    return {};
}

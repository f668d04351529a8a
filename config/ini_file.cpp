/*
 * Reads and edits INI text kept in a CFileAccess. The file is decoded from UTF-8 into trimmed
 * lines and scanned for a section header and a key, both compared without regard to case. A write
 * edits the first matching key in the first matching section. Failing that, it inserts the key
 * after that section's last non-blank line, and if there is no such section it adds the section at
 * the end. The whole file is then written back with CR LF ends, and every other line comes back
 * trimmed of spaces and tabs.
 */
#include "config/ini_file.h"

#include <algorithm>
#include <vector>

#include "platform/debug.h"
#include "platform/text.h"

namespace {
std::wstring_view Trimmed(std::wstring_view text) {
    // '\r' is trimmed so that CR LF files, split on '\n' alone, keep no trailing CR.
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::wstring> Lines(const std::string& bytes) {
    std::vector<std::wstring> lines;
    const std::wstring text = Utf8ToWide(bytes);
    size_t start = 0;
    // A final newline adds no empty last line: "a\n" gives just "a", because start reaches the
    // end.
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        lines.emplace_back(Trimmed(std::wstring_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// The section a "[name]" line opens, or nullopt for any other line.
std::optional<std::wstring_view> SectionOf(std::wstring_view line) {
    // The brackets must be the outer characters of the trimmed line; "[ ABC ]" names ABC.
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
        return Trimmed(line.substr(1, line.size() - 2));
    }
    return std::nullopt;
}

// Whether a "key=value" line sets key; value receives the text after '='.
bool KeyLine(std::wstring_view line, std::wstring_view key, std::wstring_view* value = nullptr) {
    const size_t equals = line.find(L'=');
    // A line without '=' never matches. The key is compared after trimming, so " key =v" sets key.
    if (equals == std::wstring_view::npos || !EqualsNoCase(Trimmed(line.substr(0, equals)), key)) {
        return false;
    }
    if (value != nullptr) {
        *value = Trimmed(line.substr(equals + 1));
    }
    return true;
}

bool IsName(std::wstring_view name) {
    // The forbidden characters are looked for in the raw name, and only the emptiness test uses
    // the trimmed text, so " " is refused.
    return !Trimmed(name).empty() && name.find_first_of(L"=[]\r\n") == std::wstring_view::npos;
}
}  // namespace

int WriteIniString(const std::wstring& path, std::wstring_view section, std::wstring_view key,
                   std::wstring_view value, CFileAccess& files) {
    if (!IsName(section) || !IsName(key) || value.find_first_of(L"\r\n") != std::wstring_view::npos) {
        DebugLine(L"config: refused to write " + std::wstring(key) + L" to " + path);
        return 0;
    }
    const std::string bytes = files.Read(path);
    // An empty read is taken as a new file only when nothing unreadable sits at the path;
    // otherwise the rewrite would wipe that content.
    if (bytes.empty() && files.HoldsUnreadable(path)) {
        DebugLine(L"config: " + path + L" exists but cannot be read; it is left as it is");
        return 0;
    }
    std::vector<std::wstring> lines = Lines(bytes);
    const std::wstring entry = std::wstring(key) + L"=" + std::wstring(value);
    // Starts one past the header, so an empty section takes the key right below it, and moves past
    // each non-blank line, so blank lines after the section stay below the new key.
    std::optional<size_t> sectionEnd;  // the line after the section's last line
    bool inSection = false;
    bool written = false;
    // Once inside the matching section, the loop stops at the next header, so a later repeat of
    // the section is never edited.
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = SectionOf(lines[i])) {
            if (inSection) {
                break;
            }
            inSection = EqualsNoCase(*name, section);
            if (inSection) {
                sectionEnd = i + 1;
            }
        } else if (inSection) {
            if (KeyLine(lines[i], key)) {
                // Only the first matching key line is replaced; later duplicates in the same
                // section stay as they are.
                lines[i] = entry;
                written = true;
            } else if (!lines[i].empty()) {
                sectionEnd = i + 1;
            }
        }
    }
    if (!written) {
        if (sectionEnd) {
            // With lines "[A]", "x=1", "", "[B]", writing y in A gives sectionEnd 2, so the entry
            // goes in before the blank line.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
        } else {
            // With no such section, the header and the entry go after the last line, including any
            // blank lines at the end.
            lines.push_back(L"[" + std::wstring(section) + L"]");
            lines.push_back(entry);
        }
    }
    std::string out;
    for (const std::wstring& line : lines) {
        // Every line, the last one included, ends in CR LF.
        out += WideToUtf8(line) + "\r\n";
    }
    // The folder is made first so that the first write into a new folder has somewhere to go.
    files.CreateFolderOf(path);
    return files.Replace(path, out) ? 1 : 0;
}

std::optional<std::wstring> ReadIniString(const std::wstring& path, std::wstring_view section,
                                          std::wstring_view key, CFileAccess& files) {
    bool inSection = false;
    // Membership changes at each header, so a key in a second "[A]" is found here, while a write
    // only edits the first "[A]".
    for (const std::wstring& line : Lines(files.Read(path))) {
        std::wstring_view value;
        if (const auto name = SectionOf(line)) {
            inSection = EqualsNoCase(*name, section);
        } else if (inSection && KeyLine(line, key, &value)) {
            return std::wstring(value);
        }
    }
    return std::nullopt;
}

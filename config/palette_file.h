#pragma once
// The colour palette's file ("color_option_info.config"): the preset swatch colours with the selected
// preset, and the user's collected colours with the selected collected swatch. Every read is
// tolerant: a member of the wrong type, an array of the wrong shape or a colour that is not hex text
// reads as absent, never as a crash. Writes go through the atomic JSON writer.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <json/value.h>

#include "config/file_access.h"

constexpr int kPaletteSwatches = 20;
constexpr int kDefaultPresetSelection = 4;
inline constexpr wchar_t kPaletteFileName[] = L"color_option_info.config";

// One collected swatch: its colour and the user data that marks it as holding a collected colour.
struct CollectedSwatch {
    uint32_t color = 0xFFFFFFFF;
    std::wstring userData;
    bool operator==(const CollectedSwatch&) const = default;
};

// What the palette window takes from the file.
struct PaletteState {
    bool loaded = false;                 // a JSON document was read (file or default copy)
    std::optional<int> presetSelection;  // a stored index inside the swatches
    bool hasCollectedSelection = false;  // the member exists, whatever its value
    std::array<std::optional<CollectedSwatch>, kPaletteSwatches> collected;  // entries with a colour
};

// "FF0099FF": eight upper-case hexadecimal digits.
std::wstring ColorHexText(uint32_t color);
// One to eight hexadecimal digits (either case) and nothing else; nullopt otherwise.
std::optional<uint32_t> ParseColorHex(std::wstring_view text);
// Whether a collected swatch's user data marks it as holding a collected colour.
bool IsCollectedMark(std::wstring_view userData);

class CPaletteFile {
public:
    CPaletteFile(std::wstring path, std::wstring defaultPath, CFileAccess& files = DiskFiles());

    // Reads the file. A missing file or one that is no JSON is replaced by the default copy (a
    // damaged file's bytes are first kept beside it as path + ".bad"); a file that exists but cannot
    // be read is left alone and the default copy is only read. Without a default copy nothing loads.
    PaletteState Load();
    // Rewrites the preset part: the swatch colours and the selected index. Returns 1, or 0 when the
    // file cannot be written (or exists but cannot be read).
    int SavePresets(const std::array<uint32_t, kPaletteSwatches>& colors, int selected);
    // Rewrites the collected part: colours, user data and the selected index (1 or 0 as above).
    int SaveCollected(const std::array<CollectedSwatch, kPaletteSwatches>& swatches, int selected);

    const std::wstring& Path() const { return m_path; }

private:
    // Rewrites one part: fill sets each of its twenty entries, selectionKey takes the index.
    int SavePart(const char* part, const char* selectionKey, int selected,
                 const std::function<void(Json::Value&, size_t)>& fill);

    std::wstring m_path;
    std::wstring m_defaultPath;
    CFileAccess& m_files;
};

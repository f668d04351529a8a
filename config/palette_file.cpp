#include "config/palette_file.h"

#include <cwctype>

#include "config/json_access.h"
#include "config/json_file.h"
#include "platform/debug.h"

namespace {
constexpr const char* kRoot = "coloroptioninfo";
constexpr const char* kPresets = "palletDialogcoloroption";
constexpr const char* kPresetSelection = "palletDialogcoloroption_selectitem";
constexpr const char* kCollected = "palletDialogcollectcoloroption";
constexpr const char* kCollectedSelection = "palletDialogcollectcoloroption_selectitem";
constexpr const char* kColor = "color";
constexpr const char* kUserData = "UserData";

std::optional<int> SwatchIndex(const Json::Value& value) {
    if (!value.isIntegral()) {
        return std::nullopt;
    }
    const Json::LargestInt index = value.asLargestInt();
    if (index < 0 || index >= kPaletteSwatches) {
        return std::nullopt;
    }
    return static_cast<int>(index);
}

// The swatch array of a part, cut to its twenty entries (a longer one came from elsewhere).
Json::Value& SwatchArray(Json::Value& root, const char* part) {
    Json::Value& array = ObjectMember(ObjectMember(root, kRoot), part);
    if (!array.isArray()) {
        array = Json::Value(Json::arrayValue);
    }
    if (array.size() > kPaletteSwatches) {
        array.resize(kPaletteSwatches);
    }
    return array;
}
}  // namespace

std::wstring ColorHexText(uint32_t color) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i, color >>= 4) {
        text[static_cast<size_t>(i)] = kDigits[color & 0xF];
    }
    return text;
}

std::optional<uint32_t> ParseColorHex(std::wstring_view text) {
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (wchar_t c : text) {
        if (!std::iswxdigit(c) || c > 0x7F) {
            return std::nullopt;
        }
        const uint32_t digit = std::iswdigit(c) ? uint32_t(c - L'0') : uint32_t(std::towupper(c) - L'A' + 10);
        value = value << 4 | digit;
    }
    return value;
}

bool IsCollectedMark(std::wstring_view userData) {
    return userData == L"1";
}

CPaletteFile::CPaletteFile(std::wstring path, std::wstring defaultPath, CFileAccess& files)
    : m_path(std::move(path)), m_defaultPath(std::move(defaultPath)), m_files(files) {}

PaletteState CPaletteFile::Load() {
    Json::Value root = LoadJsonFile(m_path, m_files);
    if (root.isNull()) {
        root = LoadJsonFile(m_defaultPath, m_files);
        // LoadRootForUpdate keeps a damaged file aside and refuses one it cannot read.
        if (!root.isNull() && LoadRootForUpdate(m_path, m_files)) {
            m_files.CreateFolderOf(m_path);
            WriteJsonFile(m_path, root, m_files);
        }
    }
    PaletteState state;
    state.loaded = !root.isNull();
    const Json::Value& info = MemberOf(root, kRoot);
    if (const Json::Value& preset = MemberOf(info, kPresetSelection); !preset.isNull()) {
        state.presetSelection = SwatchIndex(preset);
    }
    state.hasCollectedSelection = info.isObject() && info.isMember(kCollectedSelection);
    const Json::Value& collected = MemberOf(info, kCollected);
    for (int i = 0; i < kPaletteSwatches; ++i) {
        const Json::Value& entry = ElementOf(collected, i);
        const Json::Value& color = MemberOf(entry, kColor);
        if (!color.isString()) {
            continue;
        }
        const std::optional<uint32_t> value = ParseColorHex(JsonText(color));
        if (!value) {
            DebugLine(L"palette: collected colour " + std::to_wstring(i) + L" is no hex colour");
            continue;
        }
        state.collected[static_cast<size_t>(i)] =
            CollectedSwatch{*value, JsonText(MemberOf(entry, kUserData))};
    }
    return state;
}

int CPaletteFile::SavePresets(const std::array<uint32_t, kPaletteSwatches>& colors, int selected) {
    return SavePart(kPresets, kPresetSelection, selected, [&](Json::Value& entry, size_t i) {
        ObjectMember(entry, kColor) = WideToUtf8(ColorHexText(colors[i]));
    });
}

int CPaletteFile::SaveCollected(const std::array<CollectedSwatch, kPaletteSwatches>& swatches, int selected) {
    return SavePart(kCollected, kCollectedSelection, selected, [&](Json::Value& entry, size_t i) {
        ObjectMember(entry, kColor) = WideToUtf8(ColorHexText(swatches[i].color));
        ObjectMember(entry, kUserData) = WideToUtf8(swatches[i].userData);
    });
}

int CPaletteFile::SavePart(const char* part, const char* selectionKey, int selected,
                           const std::function<void(Json::Value&, size_t)>& fill) {
    std::optional<Json::Value> root = LoadRootForUpdate(m_path, m_files);
    if (!root) {
        return 0;
    }
    Json::Value& swatches = SwatchArray(*root, part);
    for (int i = 0; i < kPaletteSwatches; ++i) {
        fill(ArrayElement(swatches, i), size_t(i));
    }
    ObjectMember(ObjectMember(*root, kRoot), selectionKey) = selected;
    m_files.CreateFolderOf(m_path);
    return WriteJsonFile(m_path, *root, m_files);
}

// Arbitrary bytes as the palette file and as main.ini. Nothing may crash; a collected colour that
// was saved reads back whatever the file held before, and a written INI value reads back.
#include <cstdint>
#include <cstdlib>

#include "config/ini_file.h"
#include "config/palette_file.h"

namespace {
void UsePaletteFile(std::string_view bytes) {
    CMemoryFiles files;
    files.Replace(L"color_option_info.config", bytes);
    CPaletteFile file(L"color_option_info.config", L"missing.config", files);
    file.Load();
    std::array<CollectedSwatch, kPaletteSwatches> swatches{};
    swatches[7] = {0xFF0099FF, L"1"};
    std::array<uint32_t, kPaletteSwatches> presets{};
    if (file.SavePresets(presets, 3) != 1 || file.SaveCollected(swatches, 7) != 1) {
        abort();
    }
    const PaletteState state = file.Load();
    if (!state.collected[7] || *state.collected[7] != swatches[7] || state.presetSelection != 3) {
        abort();
    }
}

void UseIniFile(std::string_view bytes) {
    CMemoryFiles files;
    files.Replace(L"main.ini", bytes);
    ReadIniString(L"main.ini", L"SKINIMAGE", L"IMAGE", files);
    if (WriteIniString(L"main.ini", L"SKINIMAGE", L"IMAGE", L"common/background.png", files) != 1 ||
        ReadIniString(L"main.ini", L"SKINIMAGE", L"IMAGE", files) != L"common/background.png") {
        abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UsePaletteFile(bytes);
    UseIniFile(bytes);
    return 0;
}

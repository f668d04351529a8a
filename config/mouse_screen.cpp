#include "config/mouse_screen.h"

#include "config/mouse_settings_block.h"

namespace {
constexpr const wchar_t* kWidth = L"ScreenWidth";
constexpr const wchar_t* kHeight = L"ScreenHeight";

bool Fits(int64_t value) {
    return value > 0 && value <= UINT16_MAX;
}
}  // namespace

void KeepScreenSize(CRegistryStore& store, int width, int height) {
    if (Fits(width) && Fits(height) && store.CreateKey(AppRegistryKey())) {
        store.WriteDword(AppRegistryKey(), kWidth, static_cast<uint32_t>(width));
        store.WriteDword(AppRegistryKey(), kHeight, static_cast<uint32_t>(height));
    }
}

std::pair<uint16_t, uint16_t> KeptScreenSize(const CRegistryStore& store) {
    const std::optional<uint32_t> width = store.ReadDword(AppRegistryKey(), kWidth);
    const std::optional<uint32_t> height = store.ReadDword(AppRegistryKey(), kHeight);
    if (!width || !height || !Fits(*width) || !Fits(*height)) {
        return {kDefaultScreenWidth, kDefaultScreenHeight};
    }
    return {static_cast<uint16_t>(*width), static_cast<uint16_t>(*height)};
}

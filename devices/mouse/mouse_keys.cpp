// The mouse's buttons: their functions written to the mouse's button table, and the key editor.
#include "config/json_file.h"
#include "config/macro_list.h"
#include "devices/mouse/mouse_device.h"
#include "platform/debug.h"

namespace {
constexpr wchar_t kMacroListFile[] = L"macro.config";
}  // namespace

void CZanithMouseDevice::ReloadMacroNames() {
    m_macroNames = MacroNamesOf(LoadJsonFile(ProfileFolder() + kMacroListFile));
    m_keys.SetMacroNames(m_macroNames);
}

std::vector<uint8_t> CZanithMouseDevice::CollectMacros() {
    ReloadMacroNames();
    return m_keys.UsedMacros(m_keys.Keys(), m_macroNames.size());
}

int CZanithMouseDevice::StoreKeyTable(int bank, const std::vector<KeyEntry>& keys) {
    if (!Link().IsOpen() || m_keys.DeviceTable().empty()) {
        return 0;
    }
    ReloadMacroNames();
    const std::vector<uint8_t> image = m_keys.ImageFor(keys, m_macroNames.size());
    const bool receiver = IsWireless();
    PostExchange([this, image, bank, receiver](CCommandLink& link) {
        const int result = WriteKeyTableSequence(link, image, bank, receiver);
        m_keys.SetLastWrite(result);
        if (result != LINK_OK) {
            DebugLine(L"mouse: writing the button table failed: " + std::to_wstring(result));
        }
    });
    return 1;
}

int CZanithMouseDevice::StoreOwnKeyTable(int bank) {
    return StoreKeyTable(bank, m_keys.Keys());
}

void CZanithMouseDevice::SelectKey(int index) {
    CZanithKindDevice::SelectKey(index);
    m_keys.SelectKey(index);
}

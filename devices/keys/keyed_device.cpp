#include "devices/keys/keyed_device.h"

#include "config/json_file.h"
#include "config/macro_list.h"
#include "platform/debug.h"

namespace {
constexpr wchar_t kMacroListFile[] = L"macro.config";
}  // namespace

void CZanithKeyedDevice::ReloadMacroNames() {
    m_keys.SetMacroNames(MacroNamesOf(LoadJsonFile(ProfileFolder() + kMacroListFile)));
}

void CZanithKeyedDevice::LoadDefaults() {
    CZanithKindDevice::LoadDefaults();
    ReloadMacroNames();
}

void CZanithKeyedDevice::ShowSettings() {
    CZanithKindDevice::ShowSettings();
    m_keys.UpdateKeyCaptions();
}

std::vector<uint8_t> CZanithKeyedDevice::CollectMacros() {
    ReloadMacroNames();
    return m_keys.UsedMacros(m_keys.Keys(), MacroNames().size());
}

int CZanithKeyedDevice::StoreKeyTable(int bank, const std::vector<KeyEntry>& keys) {
    if (!Link().IsOpen() || m_keys.DeviceTable().empty()) {
        return 0;
    }
    ReloadMacroNames();
    const std::vector<uint8_t> image = m_keys.ImageFor(keys, MacroNames().size());
    const bool receiver = IsWireless();
    PostExchange([this, image, bank, receiver](CCommandLink& link) {
        const int result = WriteKeyTableSequence(link, image, bank, receiver);
        m_keys.SetLastWrite(result);
        if (result != LINK_OK) {
            DebugLine(KindName() + L": writing the key table failed: " + std::to_wstring(result));
        }
    });
    return 1;
}

int CZanithKeyedDevice::StoreOwnKeyTable(int bank) {
    return StoreKeyTable(bank, m_keys.Keys());
}

void CZanithKeyedDevice::SelectKey(int index) {
    CZanithKindDevice::SelectKey(index);
    m_keys.SelectKey(index);
}

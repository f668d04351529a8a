#include "devices/keys/keyed_device.h"

#include "platform/debug.h"

void CZanithKeyedDevice::LoadDefaults() {
    CZanithMacroDevice::LoadDefaults();
    ReloadMacroNames();
}

void CZanithKeyedDevice::ShowSettings() {
    CZanithMacroDevice::ShowSettings();
    m_keys.UpdateKeyCaptions();
}

std::vector<size_t> CZanithKeyedDevice::MacroKeyPositions() const {
    return m_keys.MappedPositions();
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
    CZanithMacroDevice::SelectKey(index);
    m_keys.SelectKey(index);
}

#pragma once
// CZanithKeyedDevice: what the keyboard and the mouse share for their keys. The object keeps the key
// assignment (the device's key table and position map, the editor's selected key), writes the key
// table from the profile's key list and knows the macro names its keys may play.
//
// Threads: the operations run on the UI thread (px300ctl's thread when detached); the table write runs
// on the I/O worker.
#include <string>
#include <vector>

#include "devices/keys/key_assignment.h"
#include "devices/kind_device.h"

class CZanithKeyedDevice : public CZanithKindDevice {
public:
    explicit CZanithKeyedDevice(KeyDeviceKind kind) : m_keys(*this, kind) {}

    CKeyAssignment* KeyAssignment() override { return &m_keys; }
    // The macro names of the macro list file ("macro.config" in the profile folder), by number.
    const std::vector<std::wstring>& MacroNames() const { return m_keys.MacroNames(); }
    // The lighting lists (the kind's base) and the macro names.
    void LoadDefaults() override;
    // The kind's base, then every key button's caption.
    void ShowSettings() override;
    // The distinct macros the mapped keys play, in the order the device numbers them.
    std::vector<uint8_t> CollectMacros() override;
    // Posts the write of the key table for keys (the table last read with the keys' functions, macros
    // renumbered); 1 when posted, 0 when the device is not connected or its table was never read. How
    // the write ended is LastKeyTableWrite().
    int StoreKeyTable(int bank, const std::vector<KeyEntry>& keys) override;
    int StoreOwnKeyTable(int bank) override;
    int LastKeyTableWrite() const { return m_keys.LastWrite(); }
    // Opens key index in the key editor.
    void SelectKey(int index) override;

protected:
    void ReloadMacroNames();
    CKeyAssignment& Keys() { return m_keys; }

private:
    CKeyAssignment m_keys;
};

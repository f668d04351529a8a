#pragma once
// A device object without a window, for px300ctl: one discovery pass (no thread), the kind's object
// made as the main window makes it, first contact, and a bounded wait until every exchange it posted
// has finished.
#include <memory>
#include <string>
#include <vector>

#include "devices/direct_host.h"
#include "link/connected_devices.h"
#include "link/slot_list.h"

class CZanithUSBDevice;

class CDeviceSession {
public:
    static constexpr int kFinishMs = 30000;

    CDeviceSession();
    ~CDeviceSession();

    // One discovery pass over the HID interfaces; false (problem set) when they cannot be listed.
    bool Scan(std::string& problem);
    std::vector<ConnectedDevice> Devices() const { return ConnectedDevices(m_slots); }
    // Makes the object of the kind's option row, opens its link and makes first contact. False, with
    // problem set, when no such device is connected or its link does not open.
    bool Open(int optionRow, std::string& problem);
    CZanithUSBDevice& Device() { return *m_device; }
    const ConnectedDevice& Connection() const { return m_connection; }
    // Waits until every posted exchange has run; false when kFinishMs passed first.
    bool Finish();

private:
    CSlotList m_slots;
    CDirectHost m_host;
    ConnectedDevice m_connection;
    std::unique_ptr<CZanithUSBDevice> m_device;
};

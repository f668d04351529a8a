#include "devices/device_session.h"

#include "devices/device_factory.h"
#include "devices/usb_device.h"
#include "link/scan_once.h"
#include "platform/text.h"

CDeviceSession::CDeviceSession() = default;

CDeviceSession::~CDeviceSession() = default;

bool CDeviceSession::Scan(std::string& problem) {
    std::set<std::wstring> denied;
    if (!ScanSlotsOnce(m_slots, &denied)) {
        problem = "cannot read the HID device list";
        return false;
    }
    if (!denied.empty()) {
        problem = PermissionHint(*denied.begin());
    }
    return true;
}

bool CDeviceSession::Open(int optionRow, std::string& problem) {
    for (const ConnectedDevice& connected : Devices()) {
        if (connected.optionRow != optionRow) {
            continue;
        }
        m_connection = connected;
        m_device = CreateDeviceOfRow(optionRow);
        ConfigureDevice(*m_device, optionRow, connected.identity);
        m_device->SetHost(&m_host);
        if (!m_device->OpenCommandLink(connected.identity.path, connected.receiver)) {
            problem = "cannot open " + WideToUtf8(connected.identity.path);
            return false;
        }
        // The first reads finish before a command runs: their results are taken on the I/O worker
        // here, and a command must start from what the device holds.
        m_device->ReadAllFromDevice();
        m_device->StopLightThread();  // nobody looks at the lights here
        if (!m_device->WaitIdle(kFinishMs)) {
            problem = "the device did not finish its first reads in time";
            return false;
        }
        return true;
    }
    if (problem.empty()) {
        problem = std::string("no ") + KindWord(optionRow) + " is connected";
    }
    return false;
}

bool CDeviceSession::Finish() {
    return m_device == nullptr || m_device->WaitIdle(kFinishMs);
}

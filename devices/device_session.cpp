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
        m_device->ReadAllFromDevice();
        m_device->StopLightThread();  // nobody looks at the lights here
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

#include "devices/device_session.h"

#include "devices/device_factory.h"
#include "devices/usb_device.h"
#include "link/discovery.h"
#include "platform/text.h"

namespace {
// Discovery's messages have nobody to go to here: the slots are read after the pass.
class QuietTarget : public IMessageTarget {
public:
    bool PostMessage(uint32_t, WPARAM, LPARAM) override { return true; }
    LRESULT SendMessage(uint32_t, WPARAM, LPARAM) override { return 0; }
};
}  // namespace

CDeviceSession::CDeviceSession() = default;

CDeviceSession::~CDeviceSession() = default;

bool CDeviceSession::Scan(std::string& problem) {
    QuietTarget target;
    CDiscovery discovery(m_slots, target);
    if (!discovery.ScanOnce()) {
        problem = "cannot read the HID device list";
        return false;
    }
    if (!discovery.DeniedPaths().empty()) {
        problem = "no permission to open " + WideToUtf8(*discovery.DeniedPaths().begin()) +
                  ": install the udev rule with 'sudo make install' (packaging/udev/70-px300.rules), then "
                  "unplug and replug the device";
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

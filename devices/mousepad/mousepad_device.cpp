#include "devices/mousepad/mousepad_device.h"

#include "devices/device_io.h"
#include "devices/mousepad/mp_device_power_ui.h"
#include "platform/debug.h"

namespace {
constexpr size_t kLinkByte = 3;
constexpr size_t kReportedByte = 4;
}  // namespace

void CZanithMousePadDevice::PollStatus() {
    PostExchange([this](CCommandLink& link) {
        std::array<uint8_t, kPowerStatusSize> status{};
        const int result = link.ReadStatus(status.data(), kPowerStatusSize, 0);
        if (result != LINK_OK) {
            DebugLine(L"pad: reading the power status failed: " + std::to_wstring(result));
            return;
        }
        status[kLinkByte] = link.IsReceiverMode() ? 1 : 0;
        {
            std::lock_guard lock(m_statusMutex);
            m_status = status;
        }
        if (IDeviceHost* host = Host()) {
            host->PostToUi([this, status] { TakeStatus(status); });
        }
    });
}

std::array<uint8_t, kPowerStatusSize> CZanithMousePadDevice::Status() const {
    std::lock_guard lock(m_statusMutex);
    return m_status;
}

void CZanithMousePadDevice::TakeStatus(const std::array<uint8_t, kPowerStatusSize>& status) {
    if (auto* panel = dynamic_cast<CMpDevicePowerUI*>(PowerPanel())) {
        panel->ShowPowerStatus(status);
    }
    if (IDeviceHost* host = Host()) {
        host->SendToMain(kDeviceStatusMessage, status[kReportedByte], 0);
    }
}

#include "devices/mousepad/mousepad_device.h"

void CZanithMousePadDevice::BindDeviceLayout() {
    CZanithUSBDevice::BindLayout();
    BindPageControls();
}

#include "devices/mouse/mouse_device.h"

void CZanithMouseDevice::BindDeviceLayout() {
    CZanithUSBDevice::BindLayout();
    BindPageControls();
}

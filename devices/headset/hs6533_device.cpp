#include "devices/headset/hs6533_device.h"

void CZanithHS6533Device::BindDeviceLayout() {
    CZanithUSBDevice::BindLayout();
    BindPageControls();
}

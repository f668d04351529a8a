#include "devices/kind_device.h"

void CZanithKindDevice::BindDeviceLayout() {
    CZanithUSBDevice::BindLayout();
    BindPageControls();
}

void CZanithKindDevice::ReadAllFromDevice() {
    LoadProfiles();
    FirstContact();
}

#include "devices/keyboard/keyboard_device.h"

void CZanithKeyboardDevice::BindDeviceLayout() {
    CZanithUSBDevice::BindLayout();
    BindPageControls();
}

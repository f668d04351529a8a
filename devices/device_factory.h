#pragma once
// The device classes by their layout tag names, compared without case.
#include <memory>
#include <string>

class CZanithUSBDevice;

// A new device object for "ZanithMouseDevice", "ZanithKeyboardDevice", "ZanithMousePadDevice" or
// "ZanithHS6533Device"; null for any other tag.
CZanithUSBDevice* CreateDeviceControl(const std::wstring& tag);
// The class of a device kind by its option row (0 mouse, 1 keyboard, 2 mouse pad, 3 headset).
std::unique_ptr<CZanithUSBDevice> CreateDeviceOfRow(int optionRow);

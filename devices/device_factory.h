#pragma once
// The device classes by their layout tag names, compared without case.
#include <memory>
#include <string>

#include "link/device_tables.h"

class CZanithUSBDevice;

// A new device object for "ZanithMouseDevice", "ZanithKeyboardDevice", "ZanithMousePadDevice" or
// "ZanithHS6533Device"; null for any other tag.
CZanithUSBDevice* CreateDeviceControl(const std::wstring& tag);
// Gives a new device object the creation values of its option and layout rows and its identity,
// as the main window does at creation (the page, item and power panel are the window's part).
void ConfigureDevice(CZanithUSBDevice& device, int optionRow, const DeviceIdentity& identity);
// The class of a device kind by its option row (0 mouse, 1 keyboard, 2 mouse pad, 3 headset).
std::unique_ptr<CZanithUSBDevice> CreateDeviceOfRow(int optionRow);

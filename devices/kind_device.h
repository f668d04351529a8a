#pragma once
// What the four device kinds share on top of the base until their own parts fill them in: binding
// their page, reading their light state from the current profile, and first contact.
#include "devices/usb_device.h"

class CZanithKindDevice : public CZanithUSBDevice {
public:
    void BindLayout() override { BindDeviceLayout(); }
    // Binds the kind's own page: its key and light buttons, lighting panel, profile list and preview.
    virtual void BindDeviceLayout();
    void ReadAllFromDevice() override;
    int LoadProfiles() override { return LoadProfileLight(); }
    int LoadProfileState() override { return LoadProfileLight(); }
};

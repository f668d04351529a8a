#pragma once
// CZanithHS6533Device ("ZanithHS6533Device"): the USB headset on its audio chip. Its lights take HID
// output reports, not the command protocol's light frame.
#include "devices/usb_device.h"

class CZanithHS6533Device : public CZanithUSBDevice {
public:
    std::wstring GetClass() const override { return L"ZanithHS6533Device"; }
    void BindLayout() override { BindDeviceLayout(); }
    // Binds the kind's own page ("hs6533_device_key_light").
    virtual void BindDeviceLayout();
    void ReadAllFromDevice() override {
        LoadProfiles();
        FirstContact();
    }
    int LoadProfiles() override { return LoadProfileLight(); }
    int LoadProfileState() override { return LoadProfileLight(); }
    // The headset refuses the command protocol's light frame; its lights take output reports.
    int PushLightFrame() override { return 1; }
};

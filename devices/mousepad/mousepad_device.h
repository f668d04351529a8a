#pragma once
// CZanithMousePadDevice ("ZanithMousePadDevice"): the lighted mouse pad with its phone charger.
#include "devices/usb_device.h"

class CZanithMousePadDevice : public CZanithUSBDevice {
public:
    std::wstring GetClass() const override { return L"ZanithMousePadDevice"; }
    void BindLayout() override { BindDeviceLayout(); }
    // Binds the kind's own page ("mousepad_device_key_light").
    virtual void BindDeviceLayout();
    void ReadAllFromDevice() override {
        LoadProfiles();
        FirstContact();
    }
    int LoadProfiles() override { return LoadProfileLight(); }
    int LoadProfileState() override { return LoadProfileLight(); }
};

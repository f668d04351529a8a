#pragma once
// CZanithMouseDevice ("ZanithMouseDevice"): the mouse, on its cable or through its receiver.
#include "devices/usb_device.h"

class CZanithMouseDevice : public CZanithUSBDevice {
public:
    std::wstring GetClass() const override { return L"ZanithMouseDevice"; }
    void BindLayout() override { BindDeviceLayout(); }
    // Binds the kind's own page ("mouse_device_seting_layout").
    virtual void BindDeviceLayout();
    void ReadAllFromDevice() override {
        LoadProfiles();
        FirstContact();
    }
    int LoadProfiles() override { return LoadProfileLight(); }
    int LoadProfileState() override { return LoadProfileLight(); }
    bool IsReachable() override { return ReceiverReachable(); }
};

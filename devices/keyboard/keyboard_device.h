#pragma once
// CZanithKeyboardDevice ("ZanithKeyboardDevice"): the keyboard, on its cable or through its receiver.
#include "devices/usb_device.h"

class CZanithKeyboardDevice : public CZanithUSBDevice {
public:
    std::wstring GetClass() const override { return L"ZanithKeyboardDevice"; }
    void BindLayout() override { BindDeviceLayout(); }
    // Binds the kind's own page ("keyboard_device_key_light").
    virtual void BindDeviceLayout();
    void ReadAllFromDevice() override {
        LoadProfiles();
        FirstContact();
    }
    int LoadProfiles() override { return LoadProfileLight(); }
    int LoadProfileState() override { return LoadProfileLight(); }
    bool IsReachable() override { return ReceiverReachable(); }

protected:
    const wchar_t* LightThreadExitLine() const override { return L"KB灯光线程设定退出"; }
};

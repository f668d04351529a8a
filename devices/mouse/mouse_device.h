#pragma once
// CZanithMouseDevice ("ZanithMouseDevice"): the mouse, on its cable or through its receiver; its page
// is "mouse_device_seting_layout".
#include "config/mouse_profiledata.h"
#include "devices/kind_device.h"

class CZanithMouseDevice final : public CZanithKindDevice {
public:
    ~CZanithMouseDevice() override { Shutdown(); }
    std::wstring GetClass() const override { return L"ZanithMouseDevice"; }
    bool IsReachable() override { return ReceiverReachable(); }

protected:
    std::unique_ptr<CBasicProfiledata> MakeProfile() const override { return std::make_unique<CMouseProfiledata>(); }
};

#pragma once
// CZanithMousePadDevice ("ZanithMousePadDevice"): the lighted mouse pad with its phone charger; its
// page is "mousepad_device_key_light".
#include "devices/kind_device.h"

class CZanithMousePadDevice final : public CZanithKindDevice {
public:
    ~CZanithMousePadDevice() override { Shutdown(); }
    std::wstring GetClass() const override { return L"ZanithMousePadDevice"; }
};

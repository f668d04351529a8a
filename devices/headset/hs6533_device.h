#pragma once
// CZanithHS6533Device ("ZanithHS6533Device"): the USB headset on its audio chip; its page is
// "hs6533_device_key_light". Its lights take HID output reports, not the protocol's light frame.
#include "config/hs6533_profiledata.h"
#include "devices/kind_device.h"

class CZanithHS6533Device final : public CZanithKindDevice {
public:
    ~CZanithHS6533Device() override { Shutdown(); }
    std::wstring GetClass() const override { return L"ZanithHS6533Device"; }

protected:
    std::unique_ptr<CBasicProfiledata> MakeProfile() const override { return std::make_unique<CHs6533Profiledata>(); }
    void HandFrame(std::vector<uint8_t>) override {}
};

#pragma once
// CMpDevicePowerUI ("MpDevicePower"): a device's power panel in the window's status bar: charge
// level text and ring, charging state image, the wireless logo of the mouse and the phone lying on
// the mouse pad. Built from "XML\\CustomControlXML\\MpDevicePower.xml"; a missing control is left
// out.
#include <cstdint>
#include <span>

#include "devices/named_controls.h"
#include "ui/layouts.h"

class CMpDevicePowerUI : public CHorizontalLayoutUI {
public:
    CMpDevicePowerUI() : m_controls(*this) {}
    std::wstring GetClass() const override { return L"MpDevicePowerUI"; }

    // The panel kind (the device type code) and the value the main window hands over with it.
    void SetPowerKind(int kind, int value);
    int PowerKind() const { return m_kind; }
    // Shows or hides "device_power_Layout".
    void ShowPowerLayout(bool visible);
    // Shows a status block (at most 64 bytes are looked at).
    void ShowPowerStatus(std::span<const uint8_t> status);
    bool Wireless() const { return m_wireless; }

    // Activating the panel sends "selectchanged".
    bool Activate() override;

private:
    CNamedControls m_controls;
    int m_kind = 0;
    int m_value = 0;
    bool m_wireless = false;
};

#pragma once
// CZanithMousePadDevice ("ZanithMousePadDevice"): the lighted mouse pad with its phone charger; its
// page is "mousepad_device_key_light". Its light state lives on board in the 21-byte block; its
// power panel shows the charge and the phone lying on it.
#include <array>
#include <mutex>

#include "devices/mousepad/light_block_device.h"
#include "devices/mousepad/power_display.h"

class CZanithMousePadDevice final : public CZanithLightBlockDevice {
public:
    ~CZanithMousePadDevice() override { Shutdown(); }
    std::wstring GetClass() const override { return L"ZanithMousePadDevice"; }

    // Reads the power status block on the I/O worker; on success byte 3 becomes the link (1 through
    // the receiver), the power panel shows the block and the main window hears byte 4 (message
    // 3329). A failed read changes nothing.
    void PollStatus() override;
    // The last status block read (zeros before).
    std::array<uint8_t, kPowerStatusSize> Status() const;

protected:
    const PadWaveShape& WaveShape() const override { return kPadWaveShape; }
    const wchar_t* DebugName() const override { return L"pad"; }

private:
    void TakeStatus(const std::array<uint8_t, kPowerStatusSize>& status);

    mutable std::mutex m_statusMutex;
    std::array<uint8_t, kPowerStatusSize> m_status{};
};

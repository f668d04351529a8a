#pragma once
// What the four device kinds share on top of the base until their own parts fill them in: their
// profile object and files, binding their page, reading their light state from the current profile,
// and first contact.
#include <memory>

#include "config/basic_profiledata.h"
#include "devices/usb_device.h"

// The threads call the kind's own operations and use its profile, so each kind's destructor calls
// Shutdown() first: a thread that ran on into a base destructor would reach the base's operations.
class CZanithKindDevice : public CZanithUSBDevice {
public:
    CZanithKindDevice();
    ~CZanithKindDevice() override;

    void BindLayout() override { BindDeviceLayout(); }
    // Binds the kind's own page: its key and light buttons, lighting panel, profile list and preview.
    virtual void BindDeviceLayout();
    void ReadAllFromDevice() override;
    // Sets the profile files, selects the current profile (made from the factory one when the device
    // has none) and takes its state; 1, or 0 when the profile folder cannot be written.
    int LoadProfiles() override;
    // Reads the light state of the loaded profile into the light parameters.
    int LoadProfileState() override;
    void SetProfileFiles() override;
    std::wstring GetProfileName() const override { return ProfileName(); }
    void SaveProfile() override;
    // Also writes the state into the profile document (SaveProfile stores it).
    void SetLightSettings(uint32_t effect, uint32_t colour, uint32_t extra1, uint32_t extra2) override;

    CBasicProfiledata& Profile() { return *m_profile; }

protected:
    // The kind's profile class (the mouse pad uses the base class itself).
    virtual std::unique_ptr<CBasicProfiledata> MakeProfile() const;

private:
    std::unique_ptr<CBasicProfiledata> m_profile;
};

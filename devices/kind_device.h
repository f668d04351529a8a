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
    // Reads the default lists and puts the light state on the page.
    void ShowSettings() override;
    // Sets the profile files, selects the current profile (made from the factory one when the device
    // has none) and takes its state; 1, or 0 when the profile folder cannot be written.
    int LoadProfiles() override;
    // Takes the lighting of the loaded profile: the light state (a profile without one keeps the
    // current state; a new mode clears the key effects and restarts the comet), the per-LED entries,
    // and the steps of the user effect the mode selects (mode m >= FirstUserEffectMode() plays entry
    // m - FirstUserEffectMode() of the light configuration's list), played from step 0.
    int LoadProfileState() override;
    // Reads the lighting lists: the built-in modes and zone names of "default_light.json" (the copy
    // in the profile folder, else the factory one) and the user effect names of the light
    // configuration, each from the entry of the device's defaults index. The built-in list always has
    // FirstUserEffectMode() entries (cut, or filled with hidden ones), so user effect i is mode
    // LightModes().size() + i.
    void LoadDefaults() override;
    // The light configuration file ("velmor_light.config" in the profile folder).
    std::wstring LightConfigFile() const;
    void SetProfileFiles() override;
    std::wstring GetProfileName() const override { return ProfileName(); }
    void SaveProfile() override;
    // Also writes the state into the profile document (SaveProfile stores it).
    void SetLightSettings(uint32_t effect, uint32_t colour, uint32_t extra1, uint32_t extra2) override;

    CBasicProfiledata& Profile() { return *m_profile; }
    bool HasProfile() const { return m_profile != nullptr; }

protected:
    // The kind's profile class (the mouse pad uses the base class itself).
    virtual std::unique_ptr<CBasicProfiledata> MakeProfile() const;

private:
    std::unique_ptr<CBasicProfiledata> m_profile;
};

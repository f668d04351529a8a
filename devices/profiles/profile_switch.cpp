#include "devices/profiles/profile_switch.h"

#include "devices/keys/key_assignment.h"
#include "devices/usb_device.h"

int ApplySelectedProfile(CZanithUSBDevice& device) {
    device.LoadProfiles();
    device.ShowExtra();
    device.ShowSettings();
    device.StoreSettings();
    CKeyAssignment* keys = device.KeyAssignment();
    return keys != nullptr ? keys->SaveToDevice().macros : 0;
}

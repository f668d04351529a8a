#pragma once
// A device taking the profile its profile list selects, as after a profile switch or a reset.
class CZanithUSBDevice;

// Loads the selected profile (LoadProfiles, ShowExtra, ShowSettings) and writes it to the device:
// the settings block, and on a device with keys the macros its keys play and the key table. The
// writes run on the device's I/O worker. Returns the macro write's result: 0 written (or nothing to
// write), -1 no memory for the macros, n > 0 the macros are too large by about n - 1 events (then
// neither they nor the keys are sent).
int ApplySelectedProfile(CZanithUSBDevice& device);

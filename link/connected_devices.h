#pragma once
// The devices that filled connection slots stand for: one per device, on its cable when the cable and
// the receiver both show it, as the main window would connect them.
#include <string>
#include <vector>

#include "link/slot_list.h"

struct ConnectedDevice {
    int optionRow = -1;      // row of the device option table: 0 mouse, 1 keyboard, 2 pad, 3 headset
    bool receiver = false;   // reached through the receiver
    size_t slot = 0;         // the slot of its main collection
    ConnectionSlot identity; // that slot
};

// The kind words of px300ctl: "mouse", "keyboard", "pad", "headset"; the option row of a word, or -1.
const char* KindWord(int optionRow);
int OptionRowOfKind(const std::string& word);
// The option row of a device type code, or -1.
int OptionRowOfType(uint16_t type);

std::vector<ConnectedDevice> ConnectedDevices(const CSlotList& slots);

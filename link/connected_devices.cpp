/*
 * Maps device kinds to rows of the device option table, by kind word or by type code.
 * ConnectedDevices walks the connected slots and keeps one entry per device, from its main
 * collection. When the same device shows both through its receiver and on a connected cable
 * partner, it keeps the cable.
 */
#include "link/connected_devices.h"

namespace {
constexpr const char* kKindWords[kOptionRowCount] = {"mouse", "keyboard", "pad", "headset"};
}  // namespace

const char* KindWord(int optionRow) {
    // An index outside 0 to 3 gives an empty word, not a read past the table.
    return optionRow >= 0 && optionRow < static_cast<int>(kOptionRowCount) ? kKindWords[optionRow] : "";
}

int OptionRowOfKind(const std::string& word) {
    for (size_t row = 0; row < kOptionRowCount; ++row) {
        if (word == kKindWords[row]) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

int OptionRowOfType(uint16_t type) {
    switch (type) {
        case DEVICE_MOUSE:
        case DEVICE_MOUSE_RECEIVER: return 0;
        case DEVICE_KEYBOARD:
        case DEVICE_KEYBOARD_RECEIVER: return 1;
        case DEVICE_MOUSEPAD: return 2;
        case DEVICE_HEADSET: return 3;
        default: return -1;
    }
}

std::vector<ConnectedDevice> ConnectedDevices(const CSlotList& slots) {
    std::vector<ConnectedDevice> devices;
    for (size_t index : slots.Connected()) {
        const ConnectionSlot slot = slots.Get(index);
        // Slots with other roles and types with no option row are skipped, so each device appears
        // only through its main slot.
        if (slot.role != ROLE_MAIN || OptionRowOfType(slot.type) < 0) {
            continue;
        }
        const bool receiver = IsReceiverType(slot.type);
        // The partner index is checked against the slot count before it is read. A receiver slot
        // whose partner slot is absent or disconnected stays in the list.
        if (receiver && slot.hasPartner != 0 && slot.partner < slots.Count() && slots.Get(slot.partner).connected) {
            continue;  // the cable is there too and wins
        }
        devices.push_back(ConnectedDevice{OptionRowOfType(slot.type), receiver, index, slot});
    }
    return devices;
}

// px300ctl udev-rule: the udev rule that gives the user at the seat access to the devices of the
// device table in use, so that ids added in devices.json can be installed as well.
#include <cstdio>
#include <set>
#include <utility>

#include "link/device_tables.h"
#include "tools/px300ctl/command.h"

namespace {
int UdevRule(const CommandArgs& args) {
    if (!args.empty()) {
        return UsageError("udev-rule", "udev-rule takes no arguments");
    }
    std::printf(
        "# PX-300 devices: give the user logged in at the seat access to their hidraw nodes, and to nothing "
        "else.\n# Made by px300ctl udev-rule from the device table in use.\n");
    std::set<std::pair<uint16_t, uint16_t>> printed;
    for (const ConnectionSlot& row : kMatchTable) {
        if (row.vendor != 0 && printed.insert({row.vendor, row.product}).second) {
            std::printf("KERNEL==\"hidraw*\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", "
                        "TAG+=\"uaccess\"\n",
                        row.vendor, row.product);
        }
    }
    return kExitOk;
}

const CommandRegistration kUdevRule("udev-rule", UdevRule, "udev-rule");
}  // namespace

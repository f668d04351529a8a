#pragma once
// The profile commands of px300ctl: "device KIND profile list|use NAME|add NAME|copy NAME NEW|
// rename NAME NEW|delete NAME|import FILE|export NAME FILE|reset", on the device's profile list as
// the profile panel works on it. Profiles are named by their names, compared without regard to case.
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

constexpr const char* kProfileUsage =
    "device KIND profile list | use NAME | add NAME | copy NAME NEW | rename NAME NEW | delete NAME | "
    "import FILE | export NAME FILE | reset (KIND: mouse keyboard pad headset)";

// True when the arguments after "device" are a profile command ("KIND profile ...").
bool IsProfileCommand(const std::vector<std::string>& args);

// Runs one profile command and calls done with its output. list prints "INDEX<tab>NAME<tab>UUID" per
// profile, with "<tab>*" after the selected one; add, copy and import print the new profile's line.
// use, reset, and delete of the selected profile make the device take the (new) selected profile and
// write it, as the window's profile switch does. A refused or failing operation changes no file and
// ends with status 1 and a line saying why.
void RunProfileCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                       std::function<void(CommandOutput)> done);

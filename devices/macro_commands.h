#pragma once
// The macro commands of px300ctl: "device KIND macro list [--json]", "device KIND macro show NAME",
// "device KIND macro import FILE", "device KIND macro export NAME FILE" and "device KIND macro delete
// NAME", for the keyboard and the mouse. They work on the macro list and macro files of the kind's
// profile folder, as the macro page does.
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

constexpr const char* kMacroUsage =
    "device KIND macro list [--json] | device KIND macro show NAME | device KIND macro import FILE | "
    "device KIND macro export NAME FILE | device KIND macro delete NAME (KIND: mouse keyboard)";

// True when the arguments after "device" are a macro command ("KIND macro ...").
bool IsMacroCommand(const std::vector<std::string>& args);

// Runs one macro command and calls done with its output. list prints "INDEX<tab>NAME<tab>GUID" per
// macro; show prints "ACTION<tab>TYPE<tab>BUTTON<tab>DELAY" per event. import checks the whole file
// first (a damaged or hostile file, or a full list: status 1, nothing written), adds it as "macro_N"
// and prints its list line; delete renumbers the keys of every profile of the device.
void RunMacroCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                     std::function<void(CommandOutput)> done);

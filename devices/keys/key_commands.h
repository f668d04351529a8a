#pragma once
// px300ctl's key assignment: "device KIND set KeyList[I].Assignment=N..." stores each function as the
// key editor does, then saves as the key page's save button does (the macros, the key table, the
// profile), so the device holds exactly the table the profile implies. Kinds: those whose object keeps
// a key table (the mouse).
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

// True for "KIND set" arguments (after "device") that are all key assignments of such a kind.
bool IsKeyCommand(const std::vector<std::string>& args);
void RunKeyCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                   std::function<void(CommandOutput)> done);

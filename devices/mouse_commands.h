#pragma once
// "device mouse dpi I DPI": stage I (0-4) of the mouse's current profile takes DPI as its edit box takes
// it (DPI to slider steps by the mouse's scale), then the profile is saved and the mouse written.
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

// True for the arguments (after "device") of a mouse DPI command.
bool IsMouseDpiCommand(const std::vector<std::string>& args);
void RunMouseDpiCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                        std::function<void(CommandOutput)> done);

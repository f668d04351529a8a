#pragma once
// "device KIND light show [--json]" and "device KIND light set LightInfo.FIELD=VALUE...": the light state
// of a device by the paths of its profile section. A change goes through the device as a change on its
// lighting panel does: the panel shows it, the profile is saved and the device written.
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

// args: the arguments after "device" (KIND light show|set ...).
void RunLightCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                     std::function<void(CommandOutput)> done);

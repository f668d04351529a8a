#pragma once
// The user light effect commands of px300ctl: "device KIND effect list [--json]", "device KIND effect
// import FILE" and "device KIND effect export NAME FILE". They work on the kind's light configuration
// ("velmor_light.config" in its profile folder, the entry of the device's light-list index) and the
// ".light" step files beside it.
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

constexpr const char* kEffectUsage =
    "device KIND effect list [--json] | device KIND effect import FILE | device KIND effect export NAME FILE";

// True when the arguments after "device" are an effect command ("KIND effect ...").
bool IsEffectCommand(const std::vector<std::string>& args);

// Runs one effect command and calls done with its output. Import refuses a file that is not a light
// effect (no "LEDEffectList" array) with status 1, gives the effect a fresh random Guid, writes its step
// file and the configuration atomically and names the effect after the file's stem.
void RunEffectCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                      std::function<void(CommandOutput)> done);

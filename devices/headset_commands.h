#pragma once
// The headset's own device commands, each through the operation its page control calls, so the
// audio library, the page and the profile change as after a change on the page:
//   "device headset eq show [--json]": the equaliser choice, custom entry and the ten bands shown;
//   "device headset eq preset N": equaliser type N (1-12 presets, 13 the chosen custom equaliser);
//   "device headset eq set BAND=GAIN...": bands 1-10 take gains -20 to 20 (a preset gives way to the
//     custom equaliser; the bands are sent, not stored);
//   "device headset mic level N", "device headset mic mute on|off", "device headset mic monitor N":
//     the microphone's level (0-100), mute, and the monitoring level (0-100).
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

constexpr int kEqGainLimit = 20;

// True for the arguments (after "device") of a command above.
bool IsHeadsetCommand(const std::vector<std::string>& args);
void RunHeadsetCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                       std::function<void(CommandOutput)> done);

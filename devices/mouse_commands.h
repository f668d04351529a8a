#pragma once
// The mouse's own device commands, each through the operation its page control calls, so that the
// stage rules hold and the mouse is written as after a change on the page:
//   "device mouse dpi I DPI": stage I (0-4) takes DPI as its edit box takes it (DPI to slider steps by
//     the mouse's scale);
//   "device mouse set PATH=VALUE..." where every path is one of the page's: DPIStages.StageActive (the
//     current stage), DPIStages.StageDPIs[I].StageActive, .StageDPIX, .StageColorR/G/B and
//     ReportStages.StageActive. A set with any other path goes the generic way.
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

// True for the arguments (after "device") of a command above.
bool IsMouseCommand(const std::vector<std::string>& args);
void RunMouseCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                     std::function<void(CommandOutput)> done);

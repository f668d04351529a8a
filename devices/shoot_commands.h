#pragma once
// The recoil commands of px300ctl, for the mouse, on the gun files of its data folder as the shoot panel
// keeps them (missing or damaged ones are first restored from the factory copies, as the panel does):
//   "device mouse shoot show GUN": one line per bullet, "BULLET<tab>left|right<tab>X<tab>up|down<tab>Y<tab>DELAY";
//   "device mouse shoot import GUN FILE": the file checked whole, then copied over the gun's file;
//   "device mouse shoot export GUN FILE": the gun's file copied byte for byte;
//   "device mouse shoot write": the image of the four guns written to the mouse.
// A refused file or a write the mouse did not take ends with status 1 and the reason.
#include <functional>
#include <string>
#include <vector>

#include "devices/device_commands.h"

constexpr const char* kShootUsage =
    "device mouse shoot show GUN | device mouse shoot import GUN FILE | device mouse shoot export GUN FILE | "
    "device mouse shoot write (GUN: 0-3)";

// True when the arguments after "device" are a recoil command ("KIND shoot ...").
bool IsShootCommand(const std::vector<std::string>& args);
void RunShootCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                     std::function<void(CommandOutput)> done);

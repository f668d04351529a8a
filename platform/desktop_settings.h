#pragma once
// The desktop's own mouse and keyboard settings: which settings program a desktop has, found on the
// search path, and starting it so that it lives on by itself.
#include <string>
#include <string_view>
#include <vector>

enum class DesktopPanel { Keyboard, Mouse };

// The command line that opens panel in a desktop settings program found in searchPath (colon-separated
// folders, as PATH). The programs of the desktops named in desktops (colon-separated, as
// XDG_CURRENT_DESKTOP) are tried first, then every known one; the program is given with its folder.
// Empty when none is found.
std::vector<std::string> FindDesktopSettings(DesktopPanel panel, std::string_view searchPath,
                                             std::string_view desktops);

// Starts argv detached: a shell starts it in the background and ends at once (it is reaped here), so
// the program neither waits for nor outlives anything of ours. False when the shell cannot be started
// or fails.
bool StartDetached(const std::vector<std::string>& argv);

/*
 * Chooses a desktop settings program for the mouse or keyboard panel from a fixed table, and
 * starts it through a shell that backgrounds it. Lookup splits the colon lists and tries the table
 * rows of the running desktops first, then the rest. It returns the first program found executable
 * on the search path, together with its panel argument.
 */
#include "platform/desktop_settings.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_process.h"

namespace {
struct SettingsProgram {
    std::string_view desktop;  // as XDG_CURRENT_DESKTOP names it
    std::string_view program;
    std::string_view mouseArgument;  // empty: the program is the mouse panel itself
    std::string_view keyboardArgument;
    std::string_view keyboardProgram;  // when the keyboard has a program of its own
};

// Rows are tried in this order within each pass, so under KDE systemsettings comes before
// systemsettings5; rows with no arguments and no keyboard program open the same program for both
// panels.
constexpr SettingsProgram kPrograms[] = {
    {"GNOME", "gnome-control-center", "mouse", "keyboard", ""},
    {"KDE", "systemsettings", "kcm_mouse", "kcm_keyboard", ""},
    {"KDE", "systemsettings5", "kcm_mouse", "kcm_keyboard", ""},
    {"XFCE", "xfce4-mouse-settings", "", "", "xfce4-keyboard-settings"},
    {"MATE", "mate-mouse-properties", "", "", "mate-keyboard-properties"},
    {"X-Cinnamon", "cinnamon-settings", "mouse", "keyboard", ""},
    {"LXQt", "lxqt-config-input", "", "", ""},
};

std::vector<std::string_view> Split(std::string_view list) {
    std::vector<std::string_view> parts;
    while (!list.empty()) {
        const size_t colon = list.find(':');
        // Empty parts are dropped, so "a::b" gives a and b and ":a:" gives a alone; with no colon
        // left, the rest is the last part.
        if (colon != 0) {
            parts.push_back(list.substr(0, colon));
        }
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    return parts;
}

// The program's full name in the first folder of searchPath that holds it as an executable file.
std::string Locate(std::string_view program, std::string_view searchPath) {
    for (const std::string_view folder : Split(searchPath)) {
        std::string candidate = std::string(folder) + "/" + std::string(program);
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

std::vector<std::string> CommandOf(const SettingsProgram& entry, DesktopPanel panel, std::string_view searchPath) {
    const bool keyboard = panel == DesktopPanel::Keyboard;
    const std::string_view program =
        keyboard && !entry.keyboardProgram.empty() ? entry.keyboardProgram : entry.program;
    std::string found = Locate(program, searchPath);
    if (found.empty()) {
        return {};
    }
    std::vector<std::string> command{std::move(found)};
    const std::string_view argument = keyboard ? entry.keyboardArgument : entry.mouseArgument;
    if (!argument.empty()) {
        command.emplace_back(argument);
    }
    return command;
}

bool OfDesktops(const SettingsProgram& entry, const std::vector<std::string_view>& desktops) {
    for (const std::string_view desktop : desktops) {
        if (desktop == entry.desktop) {
            return true;
        }
    }
    return false;
}
}  // namespace

std::vector<std::string> FindDesktopSettings(DesktopPanel panel, std::string_view searchPath,
                                             std::string_view desktops) {
    const std::vector<std::string_view> running = Split(desktops);
    for (const bool ownDesktop : {true, false}) {
        for (const SettingsProgram& entry : kPrograms) {
            // The first pass takes only rows of a running desktop and the second only the others,
            // so a running desktop's program wins even when another row's program is also
            // installed.
            if (OfDesktops(entry, running) != ownDesktop) {
                continue;
            }
            if (std::vector<std::string> command = CommandOf(entry, panel, searchPath); !command.empty()) {
                return command;
            }
        }
    }
    return {};
}

bool StartDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    // sh -c 'script' name args: the script sees the program as $0 and its arguments as $@.
    std::vector<std::string> shell{"/bin/sh", "-c", "\"$0\" \"$@\" </dev/null >/dev/null 2>&1 &"};
    shell.insert(shell.end(), argv.begin(), argv.end());
    const pid_t pid = StartChildProcess(shell);
    if (pid <= 0) {
        return false;
    }
    int status = 0;
    pid_t ended = -1;
    do {
        ended = ::waitpid(pid, &status, 0);  // the shell only forks, so this returns at once
    } while (ended < 0 && errno == EINTR);
    // The shell's exit status only tells that it put the program in the background; a program that
    // fails later is not seen here.
    return ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

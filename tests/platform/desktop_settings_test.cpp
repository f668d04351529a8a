// Finding the desktop's own mouse and keyboard settings on a search path, the running desktop's
// program first, and starting one detached.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop_settings.h"
#include "platform/tick.h"
#include "tests/support/temp_dir.h"

namespace {
// An executable script named program in folder that writes its arguments to folder/program.ran.
void FakeProgram(const std::filesystem::path& folder, const std::string& program, bool executable = true) {
    std::filesystem::create_directories(folder);
    const std::string path = (folder / program).string();
    std::ofstream(path) << "#!/bin/sh\necho \"$@\" > \"" << path << ".tmp\" && mv \"" << path << ".tmp\" \"" << path
                        << ".ran\"\n";
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}
}  // namespace

TEST(DesktopSettings, TheRunningDesktopsProgramComesFirst) {
    TempDir dir;
    const std::string a = (dir.Path() / "a").string();
    const std::string b = (dir.Path() / "b").string();
    FakeProgram(a, "gnome-control-center");
    FakeProgram(b, "systemsettings");
    FakeProgram(b, "xfce4-mouse-settings");
    FakeProgram(b, "xfce4-keyboard-settings");
    FakeProgram(b, "mate-mouse-properties", false);  // not executable: not a program
    const std::string path = "/nonexistent:" + a + "::" + b;
    struct Case {
        DesktopPanel panel;
        std::string searchPath;
        std::string desktops;
        std::vector<std::string> command;
    };
    const Case cases[] = {
        {DesktopPanel::Mouse, path, "ubuntu:GNOME", {a + "/gnome-control-center", "mouse"}},
        {DesktopPanel::Keyboard, path, "KDE", {b + "/systemsettings", "kcm_keyboard"}},
        {DesktopPanel::Mouse, path, "XFCE", {b + "/xfce4-mouse-settings"}},
        {DesktopPanel::Keyboard, path, "XFCE", {b + "/xfce4-keyboard-settings"}},
        // An unknown or no desktop: the first program found in the known order.
        {DesktopPanel::Mouse, path, "", {a + "/gnome-control-center", "mouse"}},
        {DesktopPanel::Mouse, b, "MATE", {b + "/systemsettings", "kcm_mouse"}},
        {DesktopPanel::Mouse, "/nonexistent", "GNOME", {}},
        {DesktopPanel::Mouse, "", "GNOME", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.searchPath + " / " + c.desktops);
        EXPECT_EQ(FindDesktopSettings(c.panel, c.searchPath, c.desktops), c.command);
    }
}

TEST(DesktopSettings, StartsTheProgramDetachedWithItsArguments) {
    TempDir dir;
    FakeProgram(dir.Path(), "gnome-control-center");
    const std::vector<std::string> command = FindDesktopSettings(DesktopPanel::Mouse, dir.Str(), "GNOME");
    ASSERT_EQ(command.size(), 2u);
    ASSERT_TRUE(StartDetached(command));
    const std::string ran = dir.Str() + "/gnome-control-center.ran";
    for (int i = 0; i < 500 && !std::filesystem::exists(ran); ++i) {
        SleepMs(10);  // the program runs on its own; nothing here waits for it
    }
    std::ifstream in(ran);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "mouse");
    EXPECT_FALSE(StartDetached({}));
}

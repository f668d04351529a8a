// CDeviceHook over a fake keyboard grab and a fake mouse source: what is installed and removed, which
// messages the keys arrive in, what is swallowed, and the edge cases of starting and stopping.
#include "input/device_hook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/key_codes.h"

namespace {
// Counts every install and remove. When refuse is set, Install fails and the sink is not kept.
// Remove returns 1 only if a sink was held, and StopCapture's result is traced to that return.
class FakeKeyboardGrab : public IKeyboardGrab {
public:
    bool Install(IKeyEventSink& sink) override {
        ++installs;
        if (refuse) {
            return false;
        }
        m_sink = &sink;
        return true;
    }
    int Remove() override {
        ++removes;
        const int was = m_sink != nullptr ? 1 : 0;
        m_sink = nullptr;
        return was;
    }
    // A key event as the desktop delivers it; true when it went on to its receiver.
    bool Press(uint32_t evdev, uint32_t message = kWmKeyDown) {
        const KbdHookRecord record = KeyRecordOfEvdev(evdev, 100);
        // With no grab installed the key counts as passed on, since nothing is there to swallow
        // it.
        return m_sink == nullptr || m_sink->OnKeyEvent(message, record);
    }
    void Lose() {
        if (m_sink != nullptr) {
            m_sink->OnGrabLost();
        }
    }
    bool Installed() const { return m_sink != nullptr; }

    bool refuse = false;
    int installs = 0;
    int removes = 0;

private:
    IKeyEventSink* m_sink = nullptr;
};

// Records each call as text, in order, so tests can compare the exact install and uninstall
// sequence. Both calls report success.
class FakeMouseSource : public IMouseReportSource {
public:
    int InstallHook(IMessageTarget* window, int mode) override {
        calls.push_back("install " + std::to_string(mode));
        installedFor = window;
        return 1;
    }
    int UnInstallHook(IMessageTarget* window) override {
        calls.push_back("uninstall");
        uninstalledFor = window;
        return 1;
    }
    std::vector<std::string> calls;
    IMessageTarget* installedFor = nullptr;
    IMessageTarget* uninstalledFor = nullptr;
};

// Takes the reports as the main window would: by message number, with a copy of the record.
class ReportTarget : public IMessageTarget {
public:
    struct Report {
        std::wstring name;
        WPARAM wParam;
        KbdHookRecord record;
    };
    bool PostMessage(uint32_t, WPARAM, LPARAM) override { return false; }
    // The name comes from the message number, so tests compare names rather than registered
    // numbers. lParam is read as a KbdHookRecord and copied at once, so the report holds its own
    // record after the call returns.
    LRESULT SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) override {
        reports.push_back(
            {RegisteredMessageName(msg), wParam, *reinterpret_cast<const KbdHookRecord*>(lParam)});
        return 0;
    }
    std::vector<Report> reports;
};

class DeviceHookTest : public ::testing::Test {
protected:
    FakeKeyboardGrab m_grab;
    FakeMouseSource m_mouse;
    ReportTarget m_window;
    ReportTarget m_otherWindow;
    // Members are initialised in declaration order, so the fakes exist before the hook takes
    // references to them, and the hook is destroyed before them.
    CDeviceHook m_hook{m_grab, m_mouse};
};
}  // namespace

TEST_F(DeviceHookTest, KeyCaptureReportsPressAndReleaseAndSwallowsAllButTheLockKeys) {
    ASSERT_TRUE(m_hook.StartCapture(1, &m_window, true, true));
    EXPECT_EQ(m_mouse.calls, (std::vector<std::string>{"install 1"}));
    EXPECT_EQ(m_mouse.installedFor, &m_window);

    EXPECT_FALSE(m_grab.Press(30, kWmKeyDown));  // A: swallowed
    EXPECT_FALSE(m_grab.Press(30, kWmKeyUp));
    for (uint32_t passing : {58u, 69u, 70u}) {  // Caps, Num and Scroll Lock go on, and are reported
        EXPECT_TRUE(m_grab.Press(passing)) << passing;
    }
    for (uint32_t swallowed : {1u, 15u, 125u, 56u, 59u}) {  // Esc, Tab, Windows, Alt, F1
        EXPECT_FALSE(m_grab.Press(swallowed)) << swallowed;
    }
    // Ten reports: A down and up, the three lock keys and the five swallowed keys. Swallowing
    // stops a key going on but not its report. Index 3 is Num Lock, the only extended key pressed
    // here.
    ASSERT_EQ(m_window.reports.size(), 10u);
    EXPECT_EQ(m_window.reports[0].name, L"WM_HOOK_KEY_SINGLEKEY_MSG");
    EXPECT_EQ(m_window.reports[0].wParam, kWmKeyDown);
    EXPECT_EQ(m_window.reports[1].wParam, kWmKeyUp);
    EXPECT_EQ(m_window.reports[0].record.virtualKey, 0x41u);
    EXPECT_EQ(m_window.reports[0].record.scanCode, 0x1Eu);
    EXPECT_EQ(m_window.reports[3].record.flags, kKeyExtendedFlag);  // Num Lock
}

TEST_F(DeviceHookTest, ModesOutsideTheTableReportNothingButStillSwallow) {
    for (int mode : {0, 3, 64, 2048, -4}) {
        ASSERT_TRUE(m_hook.StartCapture(mode, &m_window, true, true)) << mode;
        // Modes outside the table still install the grab and swallow A, and the lock key still
        // goes on, but nothing is reported.
        EXPECT_FALSE(m_grab.Press(30)) << mode;
        EXPECT_TRUE(m_grab.Press(58)) << mode;
    }
    EXPECT_TRUE(m_window.reports.empty());
}

TEST_F(DeviceHookTest, ASecondStartReplacesTheFirstAndOnlyTheNewModeReports) {
    ASSERT_TRUE(m_hook.StartCapture(1, &m_window, true, true));
    ASSERT_TRUE(m_hook.StartCapture(4, &m_window, true, true));
    EXPECT_EQ(m_grab.installs, 2);
    // The old grab is removed before the new one is installed, and the mouse half is uninstalled
    // and reinstalled with the new mode.
    EXPECT_EQ(m_grab.removes, 1);  // the first grab went before the second came
    EXPECT_EQ(m_mouse.calls, (std::vector<std::string>{"install 1", "uninstall", "install 4"}));
    m_grab.Press(30);
    ASSERT_EQ(m_window.reports.size(), 1u);
    EXPECT_EQ(m_window.reports[0].name, L"WM_HOOK_KEY_KBMACRO_MSG");
    EXPECT_EQ(m_hook.Mode(), 4);
}

TEST_F(DeviceHookTest, StopWithoutCaptureUninstallsTheMouseHalfForTheLastWindowAndReturnsZero) {
    // The first stop happens before any start, so there is no window to uninstall for, and
    // uninstalledFor stays null.
    EXPECT_EQ(m_hook.StopCapture(), 0);  // never started: no window yet
    EXPECT_EQ(m_mouse.uninstalledFor, nullptr);

    ASSERT_TRUE(m_hook.StartCapture(8, &m_otherWindow, true, true));
    EXPECT_EQ(m_hook.StopCapture(), 1);
    m_mouse.calls.clear();
    // A second stop returns 0 and leaves the grab's remove count at 1, yet it still uninstalls the
    // mouse half for the last window it was started with.
    EXPECT_EQ(m_hook.StopCapture(), 0);
    EXPECT_EQ(m_mouse.calls, (std::vector<std::string>{"uninstall"}));
    EXPECT_EQ(m_mouse.uninstalledFor, &m_otherWindow);
    EXPECT_EQ(m_grab.removes, 1);
    EXPECT_FALSE(m_hook.KeyboardInstalled());
}

TEST_F(DeviceHookTest, ARefusedGrabInstallsNothingAndKeepsTheEarlierWindowAndMode) {
    ASSERT_TRUE(m_hook.StartCapture(1, &m_window, true, true));
    m_grab.refuse = true;
    m_mouse.calls.clear();
    EXPECT_FALSE(m_hook.StartCapture(4, &m_otherWindow, true, true));
    // The refused start only tears down the old mouse half. It installs no new one and keeps mode
    // 1 and the first window, so the later stop uninstalls for m_window.
    EXPECT_EQ(m_mouse.calls, (std::vector<std::string>{"uninstall"}));  // the earlier mouse half only goes
    EXPECT_FALSE(m_hook.KeyboardInstalled());
    EXPECT_EQ(m_hook.Mode(), 1);
    m_hook.StopCapture();
    EXPECT_EQ(m_mouse.uninstalledFor, &m_window);
}

TEST_F(DeviceHookTest, GrabLossIsHandedOnWithTheRunningMode) {
    std::vector<int> lost;
    m_hook.SetLostHandler([&](int mode) { lost.push_back(mode); });
    ASSERT_TRUE(m_hook.StartCapture(16, &m_window, true, true));
    // Losing the grab hands the handler the mode that was running, here 16.
    m_grab.Lose();
    EXPECT_EQ(lost, (std::vector<int>{16}));
}

TEST(DeviceHook, DestroyingItStopsTheCapture) {
    FakeKeyboardGrab grab;
    FakeMouseSource mouse;
    ReportTarget window;
    {
        CDeviceHook hook(grab, mouse);
        ASSERT_TRUE(hook.StartCapture(4, &window, true, true));
        EXPECT_TRUE(grab.Installed());
    }
    // Leaving the scope runs the hook's destructor, which removes the grab and ends with a mouse
    // uninstall.
    EXPECT_FALSE(grab.Installed());
    EXPECT_EQ(mouse.calls.back(), "uninstall");
}

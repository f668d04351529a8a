#pragma once
// CInputGrab: both halves of the input capture on the toolkit, for one window.
//
// The keyboard half grabs the keyboard for the window (on X11 the whole display's keyboard, on
// Wayland and other platforms the application's) and watches every key event of the application
// before any widget sees it: each goes to the sink as a KbdHookRecord (virtual-key code, set-1 scan
// code and extended flag from the evdev key code, steady-clock time) and is swallowed unless the sink
// lets it go on. The grab is lost once when the application becomes inactive, the window is
// deactivated or the screen locks: the keyboard is released, the sink hears OnGrabLost and nothing
// more until the next Install.
//
// The mouse half, installed in a recording mode, watches mouse button presses and releases of the
// whole application and sends the mode's mouse report message to the target with a MouseHookRecord
// (screen position, extra button in the high word of mouseData). Mouse events are reported, never
// swallowed, so that the stop button can still be clicked.
//
// Reports are sent synchronously on the UI thread. UI thread only.
#include <memory>

#include "input/device_hook.h"

class CWindowUI;

class CInputGrab : public IKeyboardGrab, public IMouseReportSource {
public:
    explicit CInputGrab(CWindowUI& window);
    ~CInputGrab() override;
    CInputGrab(const CInputGrab&) = delete;
    CInputGrab& operator=(const CInputGrab&) = delete;

    // False when the window has no native widget yet.
    bool Install(IKeyEventSink& sink) override;
    int Remove() override;
    int InstallHook(IMessageTarget* window, int mode) override;
    int UnInstallHook(IMessageTarget* window) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

#pragma once
// CDeviceHook: the capture of keyboard and mouse for the key editor and the macro recorder. It has two
// halves that run together: the keyboard grab, which hands every key event to the hook (the hook
// reports it in the mode's keyboard message and swallows every key but the three lock keys), and the
// mouse report source, which sends the mode's mouse messages itself. Both are interfaces so that the
// toolkit's grab (ui/input_grab.h) and tests can stand behind them. UI thread only.
#include <cstdint>
#include <functional>

#include "input/hook_records.h"
#include "platform/message_target.h"

// Receives the key events of an installed keyboard grab, synchronously, on the UI thread.
class IKeyEventSink {
public:
    virtual ~IKeyEventSink() = default;
    // message: 256/257/260/261. Returns true when the key goes on to its usual receiver, false when
    // it is swallowed. The record is valid during the call only.
    virtual bool OnKeyEvent(uint32_t message, const KbdHookRecord& record) = 0;
    // The grab was taken away (the application became inactive, the window lost the focus, the
    // screen locked): said once per installation; no key events follow until the next Install.
    virtual void OnGrabLost() = 0;
};

// The keyboard half.
class IKeyboardGrab {
public:
    virtual ~IKeyboardGrab() = default;
    // Starts handing key events to sink; false when the grab cannot be taken (nothing installed).
    virtual bool Install(IKeyEventSink& sink) = 0;
    // Ends the grab; nonzero when one was installed.
    virtual int Remove() = 0;
};

// The mouse half: while installed in a recording mode it sends the mode's mouse report message
// (input/capture_modes.h) to the window for each press and release of the left, right, middle, back
// and forward buttons, with wParam the mouse message and lParam a MouseHookRecord*.
class IMouseReportSource {
public:
    virtual ~IMouseReportSource() = default;
    virtual int InstallHook(IMessageTarget* window, int mode) = 0;
    // Accepts a call when nothing is installed.
    virtual int UnInstallHook(IMessageTarget* window) = 0;
};

class CDeviceHook : private IKeyEventSink {
public:
    CDeviceHook(IKeyboardGrab& keyboard, IMouseReportSource& mouse) : m_keyboard(keyboard), m_mouse(mouse) {}
    ~CDeviceHook() override;
    CDeviceHook(const CDeviceHook&) = delete;
    CDeviceHook& operator=(const CDeviceHook&) = delete;

    // Replaces a running capture: the earlier halves go first. False when the keyboard grab cannot
    // be taken; window and mode then keep their earlier values and no mouse half is installed.
    bool StartCapture(int mode, IMessageTarget* window, bool useKeyboard, bool useLibrary);
    // Nonzero when a keyboard grab was removed, else 0; the mouse half is told to uninstall with the
    // window of the last successful start in any case.
    int StopCapture();

    bool KeyboardInstalled() const { return m_keyboardInstalled; }
    int Mode() const { return m_mode; }
    // Called once when the keyboard grab is taken away, with the mode that was running.
    void SetLostHandler(std::function<void(int mode)> handler) { m_onLost = std::move(handler); }

private:
    bool OnKeyEvent(uint32_t message, const KbdHookRecord& record) override;
    void OnGrabLost() override;

    IKeyboardGrab& m_keyboard;
    IMouseReportSource& m_mouse;
    bool m_keyboardInstalled = false;
    bool m_libraryActive = false;
    IMessageTarget* m_window = nullptr;
    int m_mode = 0;
    std::function<void(int)> m_onLost;
};

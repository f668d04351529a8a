#pragma once
// What a device object needs from the program around it: the main window's messages (3329, 3331)
// and a way back to the thread that owns the pages. The main window is one; px300ctl and tests give
// a plain one whose posted calls run at once.
#include <functional>
#include <optional>
#include <string>

#include "platform/message_target.h"
#include "ui/types.h"

// Messages a device object sends to the main window.
constexpr uint32_t kDeviceProfileMessage = 3328;  // wParam: the on-board profile the device reports
constexpr uint32_t kDeviceStatusMessage = 3329;   // wParam: the device's status byte for the window

class IDeviceHost {
public:
    virtual ~IDeviceHost() = default;
    // Runs call on the UI thread, after what is queued there already. Thread-safe.
    virtual void PostToUi(std::function<void()> call) = 0;
    // Sends a message to the main window and returns its result (0 without one).
    virtual LRESULT SendToMain(uint32_t msg, WPARAM wParam, LPARAM lParam) = 0;
    // The palette window over the main window, modal: the chosen colour, or nullopt (none chosen, one
    // open already, or no window). UI thread only.
    virtual std::optional<UiColor> PickColour(UiColor /*current*/) { return std::nullopt; }
    // Tells the user something in the main window's message box: a language key when textIsKey, else
    // the text itself. Without a window nothing is shown. UI thread only.
    virtual void ShowMessage(const std::wstring& /*text*/, bool /*textIsKey*/) {}
    // A device's light mode changed (any thread; the host hands it to its own thread).
    virtual void OnLightModeChanged() {}
};

#pragma once
// The sound capture program as the main window reaches it: known once the program has connected to
// the main window's local endpoint, gone when it leaves. Frames go to it as the registered message
// and copy-data frames of the local endpoint (platform/local_endpoint.h).
#include "platform/local_endpoint.h"

class ICaptureWindow {
public:
    virtual ~ICaptureWindow() = default;
    // True while the capture program is connected.
    virtual bool Known() const = 0;
    // Sends one frame to the capture program; false when it is not connected or did not take the
    // frame within timeoutMs.
    virtual bool Send(const LocalFrame& frame, int timeoutMs) = 0;
};

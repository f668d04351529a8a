#pragma once
// The device commands of another process (px300ctl device ...) carried out by the main window's own
// device objects, so the page shows the change. UI thread.
#include <functional>

#include "platform/local_endpoint.h"

class CMainWnd;

// Runs the request's command and answers through reply once the device has finished.
void RunWindowDeviceRequest(CMainWnd& window, const LocalFrame& request,
                            std::function<void(const LocalFrame&)> reply);

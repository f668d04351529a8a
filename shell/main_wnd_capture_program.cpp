// The sound capture program's link: px300 runs px300-capture while a keyboard is in a sound-driven
// light mode (29 or 30), knows it by the hello it sends on px300's endpoint and ends it when no keyboard
// needs it any more or px300 shuts down.
#include <cstdlib>

#include "config/keyboard_settings_block.h"
#include "devices/usb_device.h"
#include "platform/capture_protocol.h"
#include "platform/debug.h"
#include "platform/folders.h"
#include "shell/capture_connection.h"
#include "shell/main_wnd.h"
#include "ui/local_bridge.h"

namespace {
// PX300_CAPTURE names another program (tests); otherwise the one installed beside px300.
std::string CaptureProgramPath() {
    if (const char* path = std::getenv("PX300_CAPTURE"); path != nullptr && path[0] != '\0') {
        return path;
    }
    return ExecutableFolder() + "/px300-capture";
}
}  // namespace

void CMainWnd::AttachCaptureProgram(CLocalMessageBridge& bridge) {
    bridge.SetRequestHandler(CaptureHelloName(), [this](const LocalFrame& hello, CLocalMessageBridge::Reply reply) {
        DebugLine(L"capture: the capture program " + std::to_wstring(hello.wParam) + L" is connected");
        SetCaptureWindow(std::make_unique<CCaptureConnection>(hello.connection, std::move(reply)));
    });
    bridge.SetEndedHandler([this](uint64_t connection) {
        if (auto* capture = dynamic_cast<CCaptureConnection*>(m_captureWindow.get());
            capture != nullptr && capture->Connection() == connection) {
            DebugLine(L"capture: the capture program left");
            m_captureWindow.reset();
        }
    });
}

void CMainWnd::OnLightModeChanged() {
    PostCall([this] { UpdateCaptureProgram(); });
}

void CMainWnd::UpdateCaptureProgram() {
    bool wanted = false;
    for (CZanithUSBDevice* keyboard : DeviceList(LIST_KEYBOARDS)) {
        wanted = wanted || IsHostDrivenKeyboardMode(keyboard->CurrentLightParams().mode);
    }
    if (wanted && !m_workersStopped) {
        m_captureProgram.Run({CaptureProgramPath()});
    } else if (!wanted && m_captureProgram.Wanted()) {
        EndCaptureProgram(false);
    }
}

void CMainWnd::EndCaptureProgram(bool wait) {
    NotifyCaptureOnExit();
    if (wait) {
        m_captureProgram.Stop();
    } else {
        m_captureProgram.End();
    }
}

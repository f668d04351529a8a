// Input capture: key capture for the key editor's text entry (message 1054), the macro recorder's
// start and stop, the routing of the capture's reports and what happens when the capture is lost.
#include "devices/macros/macro_control_ui.h"
#include "devices/usb_device.h"
#include "input/capture_modes.h"
#include "input/capture_report.h"
#include "platform/debug.h"
#include "shell/main_wnd.h"

namespace {
constexpr const wchar_t* kKeyEntry = L"keyset_keyboard_text_edit";
}  // namespace

void CMainWnd::OnKeyCaptureMessage(WPARAM start) {
    if (start == 1) {
        m_hook.StartCapture(kCaptureSingleKey, this, true, true);
    } else if (start == 0) {
        m_hook.StopCapture();
    }
}

void CMainWnd::StartRecording(int delayMode, int captureMode) {
    if (CMacroControlUI* page = CurrentMacroPage()) {
        page->BeginRecording(delayMode);
    }
    m_hook.StartCapture(captureMode, this, true, true);
    SetRecordingLock(true);
}

void CMainWnd::StopRecording(bool interrupted) {
    // The capture and the lock always end, with or without a device: a recording started without
    // one would otherwise keep the keyboard and the disabled selector for good.
    CMacroControlUI* page = CurrentMacroPage();
    if (page != nullptr) {
        page->EndRecording(interrupted);
    }
    m_hook.StopCapture();
    SetRecordingLock(false);
    if (page != nullptr) {
        page->SaveMacro();
    }
}

void CMainWnd::SetRecordingLock(bool recording) {
    // The macro page stays usable, its stop button with it; everything that would switch the device,
    // the profile or the page is disabled.
    for (const wchar_t* name : {L"device_select_layout", L"function_tab_layout"}) {
        if (CControlUI* control = FindControl(name)) {
            control->SetEnabled(!recording);
        }
    }
    if (CZanithUSBDevice* device = CurrentDevice(); device != nullptr && device->ProfilePanel() != nullptr) {
        device->ProfilePanel()->SetEnabled(!recording);
    }
    m_editingEnabled = !recording;
}

bool CMainWnd::OnHookMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    const std::wstring name = RegisteredMessageName(msg);
    if (name == L"WM_HOOK_KEY_MSMACRO_MSG") {
        DebugLine(L"WM_HOOK_KEY_MSMACRO");
    }
    const HookRouting routing = RoutingOfHookMessage(name);
    if (routing.route == HookRoute::None) {
        return false;
    }
    if (!IsCaptureReport(lParam)) {
        DebugLine(L"input: a capture report that the capture did not send is dropped");
        return false;
    }
    if (routing.route == HookRoute::CapturedKey) {
        OnCapturedKey(*reinterpret_cast<const KbdHookRecord*>(lParam));
        return true;
    }
    CMacroControlUI* page = CurrentMacroPage();
    if (page == nullptr) {
        return false;  // no keyboard or mouse page to record into
    }
    if (routing.route == HookRoute::MacroKey) {
        page->OnKeyEvent(static_cast<uint32_t>(wParam), *reinterpret_cast<const KbdHookRecord*>(lParam),
                         routing.placement);
    } else {
        page->OnMouseEvent(static_cast<uint32_t>(wParam), *reinterpret_cast<const MouseHookRecord*>(lParam),
                           routing.placement);
    }
    return true;
}

void CMainWnd::OnKeyEntryFocus(bool gained) {
    SendMessage(kWmKeyCapture, gained ? 1 : 0, 0);
}

void CMainWnd::OnCaptureLost(int mode) {
    if (IsRecordingMode(mode)) {
        StopRecording(true);
        return;
    }
    // The key entry gives up the focus, so that the keys typed after the return are not taken as text
    // and a new click into it starts the capture again; its focus loss stops the capture.
    CControlUI* focus = PaintManager().GetFocus();
    if (focus != nullptr && focus->GetName() == kKeyEntry) {
        PaintManager().SetFocus(nullptr);
    }
    m_hook.StopCapture();
}

void CMainWnd::OnShownDeviceLost() {
    if (m_editingEnabled) {
        SendMessage(kWmKeyCapture, 0, 0);
        StopRecording();
        return;
    }
    // A recording of the lost device: its stop button goes with its page and the selector would stay
    // disabled, so it ends here as if the capture were lost.
    StopRecording(true);
}

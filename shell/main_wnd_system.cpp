// The system settings controls of the device pages: the pointer sliders and the button to the
// desktop's own mouse or keyboard settings.
#include <cstdlib>

#include "platform/desktop_settings.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"

namespace {
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
}  // namespace

void CMainWnd::OnSystemSettings(TNotifyUI& msg) {
    const std::wstring& name = msg.pSender->GetName();
    const std::wstring_view prefix = L"windowdeviceset_";
    if (!name.starts_with(prefix)) {
        ToCurrentDevice(msg);
        return;
    }
    const std::wstring_view index = std::wstring_view(name).substr(prefix.size());
    if (index != L"0" && index != L"1") {
        return;
    }
    const DesktopPanel panel = index == L"0" ? DesktopPanel::Keyboard : DesktopPanel::Mouse;
    const std::vector<std::string> command =
        FindDesktopSettings(panel, Environment("PATH"), Environment("XDG_CURRENT_DESKTOP"));
    if (command.empty() || !StartDetached(command)) {
        ShowMessageBox(this, L"", L"message_no_desktop_mouse_settings", m_scale, true, kMsgNotice);
    }
}

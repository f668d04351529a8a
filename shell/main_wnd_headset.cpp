// The headset's routes of the main window: the custom equaliser's controls reach the current device
// only while it is the headset, and devices tell the user things in the window's message box.
#include "devices/usb_device.h"
#include "link/device_tables.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"

void CMainWnd::OnEqualiserCommand(TNotifyUI& msg) {
    if (CZanithUSBDevice* device = CurrentDevice();
        device != nullptr && device->TypeCode() == DEVICE_HEADSET) {
        device->Notify(msg);
    }
}

void CMainWnd::ShowMessage(const std::wstring& text, bool textIsKey) {
    ShowMessageBox(this, L"", text, m_scale, textIsKey, kMsgNotice);
}

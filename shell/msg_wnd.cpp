#include "shell/msg_wnd.h"

#include "shell/window_scale.h"
#include "ui/control.h"
#include "ui/notifications.h"
#include "ui/paint_manager.h"
#include "ui/resource_index.h"

std::wstring CMsgWnd::GetSkinFile() const {
    return CResourceIndex::Instance().File(L"XML_MSG");
}

void CMsgWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == kNotifyClick && msg.pSender != nullptr) {
        if (msg.pSender->GetName() == L"confirm_btn") {
            Close(1);
            return;
        }
        if (msg.pSender->GetName() == L"cancel_btn") {
            Close(0);
            return;
        }
    }
    CDialogWnd::Notify(msg);
}

bool CMsgWnd::Prepare(CWindowUI* owner, const std::wstring& title, const std::wstring& text, int scale,
                      bool textIsKey, int buttons) {
    if (!Create(owner, L"msgwnd", {}, kWindowTool)) {
        return false;
    }
    if (CControlUI* label = FindControl(L"MessageTitle"); label != nullptr && !title.empty()) {
        label->SetText(title);
    }
    if (CControlUI* label = FindControl(L"MessageText"); label != nullptr && !text.empty()) {
        label->SetResourceText(textIsKey);
        label->SetText(text);
    }
    SetWindowScales(scale);
    CControlUI* confirm = FindControl(L"confirm_btn");
    CControlUI* cancel = FindControl(L"cancel_btn");
    if (buttons == kMsgNotice || buttons == kMsgDecision) {
        if (confirm != nullptr) {
            confirm->SetVisible(true);
        }
        if (cancel != nullptr) {
            cancel->SetVisible(buttons == kMsgDecision);
        }
    }
    return true;
}

void SetWindowScales(int scale) {
    CPaintManagerUI::SetAllDPI(DialogDpi(scale, L"MSG_WND DPI SET ERROR"));
}

int ShowMessageBox(CWindowUI* owner, const std::wstring& title, const std::wstring& text, int scale,
                   bool textIsKey, int buttons) {
    CMsgWnd box;
    if (!box.Prepare(owner, title, text, scale, textIsKey, buttons)) {
        return -1;
    }
    box.CenterWindow();
    return box.ShowModal();
}

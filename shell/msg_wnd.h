#pragma once
// CMsgWnd: the message box through which every confirmation and notice of the program is shown,
// built from the layout "XML_MSG" ("MessageTitle", "MessageText", "confirm_btn", "cancel_btn",
// "closebtn").
#include <string>

#include "shell/dialog_wnd.h"

// Button sets of the message box.
constexpr int kMsgNotice = 0;    // "confirm_btn" only
constexpr int kMsgDecision = 1;  // "confirm_btn" and "cancel_btn"

class CMsgWnd : public CDialogWnd {
public:
    std::wstring GetWindowClassName() const override { return L"MsgWnd"; }
    std::wstring GetSkinFile() const override;
    void Notify(TNotifyUI& msg) override;

    // Creates the window over owner (may be null) and fills it: a non-empty title and text replace
    // the layout's; textIsKey makes the text a language key; buttons kMsgNotice or kMsgDecision pick
    // the buttons (any other value keeps the layout's). The scale goes to every window of the
    // process. False when the layout cannot be built.
    bool Prepare(CWindowUI* owner, const std::wstring& title, const std::wstring& text, int scale,
                 bool textIsKey, int buttons);
};

// Sets every window of the process to the scale (a rejected one writes "MSG_WND DPI SET ERROR" and
// gives 96).
void SetWindowScales(int scale);

// Shows the message box modal, centred on owner. 1 when "confirm_btn" closed it; 0 for "cancel_btn",
// "closebtn", the system close or an owner that closed; -1 when the layout cannot be built.
int ShowMessageBox(CWindowUI* owner, const std::wstring& title, const std::wstring& text, int scale,
                   bool textIsKey, int buttons);

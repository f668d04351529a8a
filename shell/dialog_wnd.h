#pragma once
// CDialogWnd: what the program's small windows (message box, palette, about) share. "closebtn" closes
// with 0; "minbtn", "maxbtn" and "restorebtn" minimise, maximise and restore, swapping the maximise
// and restore buttons; the DPI-change message rescales the window and moves it where suggested;
// message 3089 (the language changed) repaints it. The system close (a window manager's close
// button, Alt+F4) ends only this window with 0: the program goes on. Enter and Escape go to the
// toolkit's default key handling.
#include "ui/window.h"

class CDialogWnd : public CWindowUI {
public:
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(uint32_t msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // Sets this window's scale (DialogDpi: a rejected value writes rejectLine and gives 96).
    void SetScale(int dpi, std::wstring_view rejectLine);

protected:
    // The language changed: repaint (windows holding resolved texts refresh them first).
    virtual void OnLanguageChanged();
};

// The key editor's part of the main window.
#include "shell/main_wnd.h"

void CMainWnd::OnCapturedKey(const KbdHookRecord&) {}

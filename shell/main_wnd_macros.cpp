// The macro page's part of the main window.
#include "shell/main_wnd.h"

CMacroControlUI* CMainWnd::CurrentMacroPage() const {
    return nullptr;
}

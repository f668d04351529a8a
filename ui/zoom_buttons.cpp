#include "ui/zoom_buttons.h"

#include "ui/control.h"
#include "ui/window.h"

namespace {
void ShowZoomButtons(CWindowUI& window, bool maximised) {
    if (CControlUI* max = window.FindControl(L"maxbtn")) {
        max->SetVisible(!maximised);
    }
    if (CControlUI* restore = window.FindControl(L"restorebtn")) {
        restore->SetVisible(maximised);
    }
}
}  // namespace

bool HandleZoomButton(CWindowUI& window, std::wstring_view name) {
    if (name == L"minbtn") {
        window.Minimize();
    } else if (name == L"maxbtn") {
        window.Maximize();
        ShowZoomButtons(window, true);
    } else if (name == L"restorebtn") {
        window.Restore();
        ShowZoomButtons(window, false);
    } else {
        return false;
    }
    return true;
}

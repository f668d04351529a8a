// The main window's dialogs: the skin frame and its background change, the palette and about windows
// it keeps one of each open.
#include "shell/about_wnd.h"
#include "shell/color_select_wnd.h"
#include "shell/main_wnd.h"
#include "shell/skin_frame.h"
#include "ui/control.h"
#include "ui/messages.h"

namespace {
// Keeps the main window's handle of a dialog while its modal run lasts.
template <class T>
class CDialogHandle {
public:
    CDialogHandle(T*& handle, T& dialog) : m_handle(handle) { m_handle = &dialog; }
    ~CDialogHandle() { m_handle = nullptr; }
    CDialogHandle(const CDialogHandle&) = delete;
    CDialogHandle& operator=(const CDialogHandle&) = delete;

private:
    T*& m_handle;
};
}  // namespace

int CMainWnd::Receive(SkinChangedParam param) {
    if (CControlUI* root = FindControl(L"root")) {
        root->SetBkColor(param.useColor ? param.bkColor : 0);
        root->SetBkImage(param.useColor ? L"" : param.bkImage);
    }
    return 1;
}

void CMainWnd::OnSkinButton(TNotifyUI& msg) {
    CSkinFrame::Open(*this, *msg.pSender);
}

void CMainWnd::OnAboutMenu() {
    if (m_aboutWnd != nullptr) {
        return;
    }
    CAboutWnd about;
    if (!about.Prepare(this)) {
        return;
    }
    CDialogHandle handle(m_aboutWnd, about);
    about.SetVersionText(ApplicationVersionText());
    about.CenterWindow();
    about.ShowModal();
}

std::optional<UiColor> CMainWnd::PickColour(UiColor current) {
    if (m_colourWnd != nullptr) {
        return std::nullopt;
    }
    CColorSelectWnd palette;
    if (!palette.Prepare(this, m_scale, current)) {
        return std::nullopt;
    }
    CDialogHandle handle(m_colourWnd, palette);
    palette.CenterWindow();
    if (palette.ShowModal() != kPaletteChosen) {
        return std::nullopt;
    }
    return palette.GetChosenColor();
}

void CMainWnd::CloseChildWindows() {
    // The settings and sound-lighting windows come with their features.
    ForwardToDialogs(kWmClose, 0, 0);
}

void CMainWnd::ForwardToDialogs(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    for (CWindowUI* dialog : {static_cast<CWindowUI*>(m_colourWnd), static_cast<CWindowUI*>(m_aboutWnd)}) {
        if (dialog != nullptr) {
            dialog->PostMessage(msg, wParam, lParam);
        }
    }
}

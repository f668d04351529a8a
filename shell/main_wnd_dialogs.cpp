// The main window's dialogs: the skin frame and its background change, the palette, about and settings
// windows it keeps one of each open.
#include "audio/music_wnd.h"
#include "config/registry_store.h"
#include "devices/usb_device.h"
#include "link/command_link.h"
#include "shell/about_wnd.h"
#include "shell/color_select_wnd.h"
#include "shell/dialog_handle.h"
#include "shell/main_wnd.h"
#include "shell/skin_frame.h"
#include "ui/control.h"
#include "ui/messages.h"
#include "update/set_wnd.h"
#include "update/update_products.h"
#include "update/update_service.h"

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

std::vector<UpdateProduct> CMainWnd::BuildUpdateProducts() const {
    // Each product takes the firmware of the device of its own kind: the selector items are in the order
    // the devices first arrived, which need not be the model table's.
    std::vector<uint16_t> versions(kModelRowCount, 0);
    const std::vector<CDeviceOptionUI*> items = Items();
    for (size_t row = 0; row < versions.size(); ++row) {
        const int index = ItemOfOptionRow(static_cast<int>(row));
        CZanithUSBDevice* device = index >= 0 ? items[static_cast<size_t>(index)]->GetDevice() : nullptr;
        if (device != nullptr && device->Link().IsOpen()) {
            versions[row] = FirmwareVersionOf(device->InfoBlock());
        }
    }
    return ::BuildUpdateProducts(versions, GetInstalledAppVersion(CRegistryStore()));
}

void CMainWnd::OpenSetWnd(bool centred) {
    if (m_setWnd != nullptr) {
        return;
    }
    CSetWnd settings(DefaultSetWndSetup());
    if (!settings.Prepare(this)) {
        return;
    }
    settings.SetWindowScale(m_scale);
    CDialogHandle handle(m_setWnd, settings);
    const UiRect own = settings.GetWindowRect();
    const UiRect main = GetWindowRect();
    settings.SetMainWindow(this, static_cast<int>(m_language.CurrentIndex().value_or(0)));
    settings.SetProducts(ProductsToCheck(BuildUpdateProducts()));
    if (centred) {
        settings.CenterWindow();
    } else {
        settings.MoveTo(main.right - own.Width() - 30 * m_scale / 96, main.top + 60 * m_scale / 96);
    }
    settings.ShowModal();
}

void CMainWnd::CloseChildWindows() {
    ForwardToDialogs(kWmClose, 0, 0);
}

void CMainWnd::ForwardToDialogs(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    for (CWindowUI* dialog : {static_cast<CWindowUI*>(m_colourWnd), static_cast<CWindowUI*>(m_aboutWnd),
                              static_cast<CWindowUI*>(m_setWnd), static_cast<CWindowUI*>(m_musicWnd)}) {
        if (dialog != nullptr) {
            dialog->PostMessage(msg, wParam, lParam);
        }
    }
}

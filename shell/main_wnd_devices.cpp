// The main window's selector list: which device is current, showing and hiding items, moving to the
// previous or next device, and the "No_device_Link" placeholder.
#include "devices/light_control_ui.h"
#include "devices/usb_device.h"
#include "shell/device_option_ui.h"
#include "shell/main_wnd.h"
#include "ui/layouts.h"

namespace {
void SelectPage(CTabLayoutUI* tabs, int page) {
    if (tabs != nullptr) {
        tabs->SelectItem(page);
    }
}
}  // namespace

std::vector<CDeviceOptionUI*> CMainWnd::Items() const {
    std::vector<CDeviceOptionUI*> items;
    if (auto* list = FindControl<CContainerUI>(L"device_select_layout")) {
        for (int i = 0; i < list->GetCount(); ++i) {
            if (auto* item = dynamic_cast<CDeviceOptionUI*>(list->GetItemAt(i))) {
                items.push_back(item);
            }
        }
    }
    return items;
}

int CMainWnd::ItemOfOptionRow(int optionRow) const {
    const std::vector<CDeviceOptionUI*> items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->GetDevice() != nullptr && items[i]->GetDevice()->OptionIndex() == optionRow) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CDeviceOptionUI* CMainWnd::ItemOf(CZanithUSBDevice* device) const {
    for (CDeviceOptionUI* item : Items()) {
        if (item->GetDevice() == device) {
            return item;
        }
    }
    return nullptr;
}

CZanithUSBDevice* CMainWnd::CurrentDevice() const {
    for (CDeviceOptionUI* item : Items()) {
        if (item->IsVisible() && item->IsSelected()) {
            return item->GetDevice();
        }
    }
    return nullptr;
}

std::pair<int, int> CMainWnd::FirstVisibleDevice() const {
    int first = -1;
    int count = 0;
    const std::vector<CDeviceOptionUI*> items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->IsVisible()) {
            first = first < 0 ? static_cast<int>(i) : first;
            ++count;
        }
    }
    return {first, count};
}

void CMainWnd::SelectCurrentDevice() {
    for (CDeviceOptionUI* item : Items()) {
        if (!item->IsSelected()) {
            continue;
        }
        // The option button is bound to the device's page: selecting it shows that page.
        if (item->GetTabIndex() >= 0) {
            SelectPage(FindControl<CTabLayoutUI>(item->GetTabName()), item->GetTabIndex());
        }
        if (auto* power = FindControl<CTabLayoutUI>(item->GetPowerPageName())) {
            power->SetVisible(item->GetPowerPage() >= 0);
            SelectPage(power, item->GetPowerPage());
        }
        ShowFunctionTabs();
        const CZanithUSBDevice* current = CurrentDevice();
        for (CZanithUSBDevice* device : AllDevices()) {
            device->SetPageShown(device == current);
        }
        return;
    }
}

void CMainWnd::SelectPreviousDevice() {
    const std::vector<CDeviceOptionUI*> items = Items();
    int previous = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->IsSelected()) {
            if (previous >= 0) {
                ShowDeviceItem(previous, true, true);
            }
            return;
        }
        if (items[i]->IsVisible()) {
            previous = static_cast<int>(i);
        }
    }
}

void CMainWnd::SelectNextDevice() {
    const std::vector<CDeviceOptionUI*> items = Items();
    size_t i = 0;
    while (i < items.size() && !items[i]->IsSelected()) {
        ++i;
    }
    for (++i; i < items.size(); ++i) {
        if (items[i]->IsVisible()) {
            ShowDeviceItem(static_cast<int>(i), true, true);
            return;
        }
    }
}

void CMainWnd::ShowDeviceItem(int index, bool visible, bool select) {
    const std::vector<CDeviceOptionUI*> items = Items();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return;
    }
    CDeviceOptionUI* item = items[static_cast<size_t>(index)];
    item->SetVisible(visible);
    if (select) {
        if (item->GetTabIndex() >= 0) {
            SelectPage(FindControl<CTabLayoutUI>(item->GetTabName()), item->GetTabIndex());
        }
        if (auto* power = FindControl<CTabLayoutUI>(item->GetPowerPageName())) {
            power->SetVisible(item->GetPowerPage() >= 0);
            SelectPage(power, item->GetPowerPage());
        }
    }
    item->Select(select);

    int shown = 0;
    int ticked = 0;
    for (CDeviceOptionUI* each : items) {
        if (each->IsVisible()) {
            ++shown;
            ticked += each->IsSynchro() ? 1 : 0;
        }
    }
    if (CControlUI* hint = FindControl(L"No_device_Link")) {
        hint->SetVisible(shown == 0);
    }
    if (shown == 0) {
        SelectPage(FindControl<CTabLayoutUI>(L"device_power_switch"), 0);
        SelectPage(FindControl<CTabLayoutUI>(L"device_switch"), 0);
    }
    // The lighting panels offer the same-mode control only with more than one device shown.
    for (CZanithUSBDevice* device : AllDevices()) {
        if (CLightControlUI* panel = device->LightPanel()) {
            panel->SetSameModeAvailable(shown > 1);
        }
        if (shown <= 1) {
            device->SetSynchronised(false);
        }
    }
    if (ticked <= 1) {
        for (CDeviceOptionUI* each : items) {
            each->SetSynchro(false);
        }
    }
    m_sync.Wake();
}

void CMainWnd::HideDeviceItem(int index) {
    const std::vector<CDeviceOptionUI*> items = Items();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return;
    }
    CDeviceOptionUI* item = items[static_cast<size_t>(index)];
    int other = -1;
    if (item->IsVisible() && item->IsSelected()) {
        CloseChildWindows();
        OnShownDeviceLost();
        for (size_t i = 0; i < items.size(); ++i) {
            if (static_cast<int>(i) != index && items[i]->IsVisible()) {
                other = static_cast<int>(i);
                break;
            }
        }
    }
    ShowDeviceItem(index, false, false);
    if (other >= 0) {
        ShowDeviceItem(other, true, true);
    }
}

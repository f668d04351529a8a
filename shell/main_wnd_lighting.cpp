// The main window's part of lighting: panel notifications to the current device and the same-mode
// control across every device.
#include "config/light_modes.h"
#include "devices/light_control_ui.h"
#include "devices/usb_device.h"
#include "shell/device_option_ui.h"
#include "shell/main_wnd.h"
#include "ui/notifications.h"

void CMainWnd::OnLightingCommand(TNotifyUI& msg) {
    if (msg.pSender != nullptr && msg.pSender->GetName() == L"deng_same_mode") {
        if (msg.sType == kNotifyClick) {
            PropagateSameMode();
        }
        return;
    }
    if (CZanithUSBDevice* device = CurrentDevice(); device != nullptr && device->OnLightPanelNotify(msg)) {
        for (CDeviceOptionUI* item : Items()) {
            if (item->GetDevice() == device) {
                item->SetSynchro(false);  // a change of its own takes the device out of synchronised lighting
            }
        }
        m_sync.Wake();
    }
}

void CMainWnd::OnColourChanged(TNotifyUI& msg) {
    if (msg.pSender != nullptr && msg.pSender->GetName() == L"deng_Color_Pallet") {
        OnLightingCommand(msg);
    } else if (msg.pSender != nullptr && msg.pSender->GetName() == L"deng_audioColor_Pallet") {
        OnSoundLightingCommand(msg);
    }
}

void CMainWnd::PropagateSameMode() {
    CZanithUSBDevice* current = CurrentDevice();
    if (current == nullptr) {
        return;
    }
    const LightInfoRecord source = current->CurrentLightParams();
    const std::optional<int> common = CommonLightType(current->TypeCode(), source.mode);
    if (!common) {
        return;
    }
    m_sync.SetEffect(*common, source);
    const std::vector<CDeviceOptionUI*> items = Items();
    for (DeviceListKind list : {LIST_KEYBOARDS, LIST_MICE, LIST_PADS, LIST_HEADSETS}) {
        for (CZanithUSBDevice* device : DeviceList(list)) {
            const std::optional<uint8_t> mode = ModeOfCommonType(device->TypeCode(), *common);
            if (!device->Link().IsOpen() || !mode) {
                continue;
            }
            LightInfoRecord light = device->CurrentLightParams();  // keeps the keyboard's own bytes
            light.mode = *mode;
            light.brightness = source.brightness;
            light.speed = source.speed;
            light.direction = source.direction;
            light.multiColor = source.multiColor;
            light.red = source.red;
            light.green = source.green;
            light.blue = source.blue;
            device->TakeLightState(light, true);
            for (CDeviceOptionUI* item : items) {
                if (item->GetDevice() == device) {
                    item->SetSynchro(true);
                }
            }
        }
    }
    m_sync.Wake();
}

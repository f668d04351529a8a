// The device object's side of its lighting panel: showing the light state on it, taking the state a
// changed control gives, and applying a new state the way every lighting change is applied.
#include <algorithm>

#include "config/file_names.h"
#include "devices/light_control_ui.h"
#include "devices/usb_device.h"
#include "ui/notifications.h"

namespace {
// The edit of each colour channel, with the state's byte it sets.
struct ChannelEdit {
    const wchar_t* name;
    uint8_t LightInfoRecord::*channel;
};
constexpr ChannelEdit kChannelEdits[] = {{L"deng_edit_R", &LightInfoRecord::red},
                                         {L"deng_edit_G", &LightInfoRecord::green},
                                         {L"deng_edit_B", &LightInfoRecord::blue}};

void TakeColour(LightInfoRecord& light, UiColor colour) {
    light.red = static_cast<uint8_t>(colour >> 16);
    light.green = static_cast<uint8_t>(colour >> 8);
    light.blue = static_cast<uint8_t>(colour);
    light.multiColor = 0;
}

// "color_option_" + n.
bool IsPreset(const std::wstring& name, int& n) {
    std::wstring prefix;
    int32_t number = 0;
    if (!SplitIndexedName(name, prefix, number) || prefix != L"color_option_") {
        return false;
    }
    n = number;
    return true;
}
}  // namespace

CLightControlUI* CZanithUSBDevice::LightPanel() const {
    return dynamic_cast<CLightControlUI*>(LightingPanel());
}

void CZanithUSBDevice::ShowLightState() {
    if (CLightControlUI* panel = LightPanel()) {
        panel->SetPanelKind(TypeCode());
        panel->SetModeList(LightModes(), UserEffectNames());
        panel->SetLightState(CurrentLightParams());
    }
}

void CZanithUSBDevice::ApplyLightState(const LightInfoRecord& light) {
    SetLightRecord(light);
    SaveProfile();
    LoadProfileState();
    StoreSettings();
}

void CZanithUSBDevice::TakeLightState(const LightInfoRecord& light, bool synchronised) {
    SetSynchronised(synchronised);
    if (CLightControlUI* panel = LightPanel()) {
        panel->SetLightState(light);
    }
    ApplyLightState(light);
}

bool CZanithUSBDevice::OnLightPanelNotify(TNotifyUI& msg) {
    CLightControlUI* panel = LightPanel();
    if (panel == nullptr || msg.pSender == nullptr || panel->FindSubControl(msg.pSender->GetName()) != msg.pSender) {
        return false;
    }
    const std::wstring& name = msg.pSender->GetName();
    const std::wstring& type = msg.sType;
    LightInfoRecord light = CurrentLightParams();
    int preset = 0;
    if (name == L"light_combo_modeSelect" && type == kNotifyItemSelect) {
        const int mode = panel->GetMode();
        if (mode < 0) {
            return false;
        }
        light.mode = static_cast<uint8_t>(mode);
        panel->ApplyLayoutRules(mode);
    } else if (name == L"light_combo_ZZCCmodeSelect" && type == kNotifyItemSelect) {
        const int subMode = panel->GetSubMode();
        if (subMode < 0) {
            return false;
        }
        light.zzccLedMode = static_cast<uint8_t>(subMode);
    } else if (name == L"deng_light_slider" && type == kNotifyValueChanged) {
        light.brightness = static_cast<uint8_t>(panel->GetBrightness());
    } else if (name == L"deng_speed_slider" && type == kNotifyValueChanged) {
        light.speed = static_cast<uint8_t>(panel->GetSpeed());
    } else if (name == L"deng_7color_check" && type == kNotifySelectChanged) {
        light.multiColor = static_cast<uint8_t>(panel->GetMultiColor());
    } else if ((name == L"deng_FXL_check" || name == L"deng_FXR_check") && type == kNotifySelectChanged) {
        // The pair acts as one choice: a click on either chooses its side, also when it was chosen.
        const uint8_t direction = name == L"deng_FXL_check" ? 1 : 0;
        panel->SetDirection(direction);
        if (light.direction == direction) {
            return false;
        }
        light.direction = direction;
    } else if (name == L"deng_Color_Pallet" && type == kNotifyColorChanged) {
        TakeColour(light, panel->GetPaletteColor());
        panel->ShowChosenColour(panel->GetPaletteColor());
    } else if (IsPreset(name, preset) && type == kNotifyClick) {
        const UiColor colour = panel->GetPresetColor(preset);
        TakeColour(light, colour);
        panel->ShowChosenColour(colour);
    } else {
        const auto edit = std::find_if(std::begin(kChannelEdits), std::end(kChannelEdits),
                                       [&](const ChannelEdit& e) { return name == e.name; });
        if (edit == std::end(kChannelEdits) || (type != kNotifyKillFocus && type != kNotifyReturn)) {
            return false;
        }
        const auto value = static_cast<uint8_t>(panel->ConfirmChannel(name));
        if (light.*(edit->channel) == value && light.multiColor == 0) {
            return true;  // Enter and then leaving the edit confirm the same number once
        }
        light.*(edit->channel) = value;
        light.multiColor = 0;
        panel->ShowChosenColour(PanelColourOf(light));
    }
    SetSynchronised(false);
    ApplyLightState(light);
    return true;
}

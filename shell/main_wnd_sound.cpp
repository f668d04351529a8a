// Sound-driven lighting in the main window: the sound style set and its dialog, the capture program's
// sound data for the first keyboard, what the capture program is told, and the lighting panel's audio
// section on the current device.
#include <unistd.h>

#include "audio/audio_light_edits.h"
#include "audio/capture_messages.h"
#include "audio/music_wnd.h"
#include "config/file_names.h"
#include "devices/light_control_ui.h"
#include "devices/usb_device.h"
#include "platform/debug.h"
#include "shell/dialog_handle.h"
#include "shell/main_wnd.h"
#include "ui/notifications.h"
#include "ui/progress.h"

namespace {
// The first keyboard takes the sound data; without one it goes nowhere.
class CKeyboardSoundSink : public ISoundSink {
public:
    explicit CKeyboardSoundSink(CZanithUSBDevice* keyboard) : m_keyboard(keyboard) {}
    void TakeSpectrum(std::span<const uint8_t> values) override {
        if (m_keyboard != nullptr) {
            m_keyboard->AudioSpectrum(values.data(), static_cast<int>(values.size()));
        }
    }
    void TakeColours(std::span<const uint32_t> words) override {
        if (m_keyboard != nullptr) {
            m_keyboard->AudioColours(words.data(), static_cast<int>(words.size()));
        }
    }

private:
    CZanithUSBDevice* m_keyboard;
};

// The colour test sliders with the label each shows its value in and the wParam it sends.
struct ColourTestSlider {
    const wchar_t* slider;
    const wchar_t* label;
    const wchar_t* prefix;
    WPARAM wParam;
};
constexpr ColourTestSlider kColourTestSliders[] = {{L"R_light_slider", L"R_light_label", L"R ", 6},
                                                   {L"G_light_slider", L"G_light_label", L"G ", 7},
                                                   {L"B_light_slider", L"B_light_label", L"B ", 8}};

constexpr const wchar_t* kAudioEditNames[] = {L"deng_audioedit_R", L"deng_audioedit_G", L"deng_audioedit_B"};

// The device's record as its panel shows it (readColour: with the swatch's colour).
AudioLightRecord PanelAudioLight(CZanithUSBDevice& device, bool readColour) {
    uint32_t words[3];
    device.GetAudioLight(readColour ? 1 : 0, words);
    return AudioRecordOf(words);
}

void ApplyAudioLight(CZanithUSBDevice& device, const AudioLightRecord& record) {
    device.SetAudioLightRecord(record);
    device.SaveProfile();
    device.LoadProfileState();
}
}  // namespace

void CMainWnd::LoadSoundLightingSettings() {
    m_audioStyles = m_audioFile.Load();
    SendStyleColour();
}

void CMainWnd::ResetAudioStyles() {
    m_audioStyles = m_audioFile.Reset();
}

void CMainWnd::OpenStyleDialog() {
    if (m_musicWnd != nullptr) {
        return;
    }
    CMusicWnd dialog;
    if (!dialog.Prepare(this)) {
        return;
    }
    CDialogHandle handle(m_musicWnd, dialog);
    dialog.SetWindowScale(m_scale);
    dialog.SetStyles(m_audioStyles);
    dialog.CenterWindow();
    if (dialog.ShowModal() != kMusicWndOk) {
        return;
    }
    m_audioStyles = dialog.Styles();
    SendStyleColour();
    if (!m_audioFile.Store(m_audioStyles)) {
        DebugLine(L"audio styles: " + UserAudioStyleFile() + L" was not written");
    }
}

void CMainWnd::SetCaptureWindow(std::unique_ptr<ICaptureWindow> window) {
    m_captureWindow = std::move(window);
    SendStyleColour();
}

void CMainWnd::SendStyleColour() {
    if (m_captureWindow == nullptr || !m_captureWindow->Known()) {
        return;
    }
    m_captureWindow->Send(StyleColourFrame(m_audioStyles, static_cast<WPARAM>(getpid())), kStyleColourTimeoutMs);
    DebugLine(L"2222222222");
}

void CMainWnd::OnSoundData(int id, const std::vector<uint8_t>& data) {
    const std::vector<CZanithUSBDevice*> keyboards = DeviceList(LIST_KEYBOARDS);
    CKeyboardSoundSink sink(keyboards.empty() ? nullptr : keyboards.front());
    m_soundInput.Take(static_cast<uint64_t>(id), data, sink);
}

void CMainWnd::OnColourTestSlider(TNotifyUI& msg) {
    auto* slider = dynamic_cast<CSliderUI*>(msg.pSender);
    if (slider == nullptr) {
        return;
    }
    for (const ColourTestSlider& entry : kColourTestSliders) {
        if (slider->GetName() != entry.slider) {
            continue;
        }
        if (CControlUI* label = FindControl(entry.label)) {
            label->SetText(entry.prefix + std::to_wstring(slider->GetValue()));
        }
        if (m_captureWindow != nullptr && m_captureWindow->Known()) {
            m_captureWindow->Send(CaptureMessage(entry.wParam, slider->GetValue()), kStyleColourTimeoutMs);
        }
    }
}

void CMainWnd::NotifyCaptureOnExit() {
    if (m_captureWindow == nullptr || !m_captureWindow->Known()) {
        return;
    }
    for (WPARAM step : kCaptureExitSteps) {
        m_captureWindow->Send(CaptureMessage(step, 0), kStyleColourTimeoutMs);
    }
    // The program was told to end: nothing more goes to it, and it is told once.
    m_captureWindow.reset();
}

void CMainWnd::OnSoundLightingCommand(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const std::wstring& name = msg.pSender->GetName();
    const std::wstring& type = msg.sType;
    std::wstring prefix;
    int32_t option = 0;
    if (type == kNotifyClick) {
        if (name == L"music_setting_btn") {
            OpenStyleDialog();
        } else if (name == L"Close_bkColor_btn") {
            ClearAudioBackground();
        } else if (SplitIndexedName(name, prefix, option) && prefix == L"audiocolor_option_") {
            ApplyAudioColourOption(option);
        }
    } else if (type == kNotifyValueChanged || type == kNotifyMoveValueChanged) {
        OnColourTestSlider(msg);
    } else if (type == kNotifyItemSelect && name == L"light_combo_audiomodeSelect") {
        ApplyAudioSelection();
    } else if (type == kNotifySelectChanged && name == L"deng_7audiocolor_check") {
        ApplyAudioSelection();
    } else if (type == kNotifySelectChanged && (name == L"audio_BkColor_check" || name == L"audio_FgColor_check")) {
        ApplyAudioColourTarget();
    } else if (type == kNotifyColorChanged && name == L"deng_audioColor_Pallet") {
        ApplyAudioPaletteColour();
    } else if (type == kNotifyKillFocus) {
        for (int i = 0; i < 3; ++i) {
            if (name == kAudioEditNames[i]) {
                ApplyAudioEdit(i);
            }
        }
    }
}

void CMainWnd::ApplyAudioSelection() {
    if (CZanithUSBDevice* device = CurrentDevice()) {
        ApplyAudioLight(*device, PanelAudioLight(*device, true));
    }
}

void CMainWnd::ApplyAudioColourTarget() {
    if (CZanithUSBDevice* device = CurrentDevice()) {
        ApplyAudioLight(*device, PanelAudioLight(*device, false));
    }
}

void CMainWnd::ApplyAudioPaletteColour() {
    CZanithUSBDevice* device = CurrentDevice();
    CLightControlUI* panel = device != nullptr ? device->LightPanel() : nullptr;
    if (panel != nullptr) {
        const UiColor colour = panel->GetAudioPaletteColor();
        ApplyAudioLight(*device, WithPaletteColour(PanelAudioLight(*device, true), colour));
    }
}

void CMainWnd::ApplyAudioEdit(int component) {
    CZanithUSBDevice* device = CurrentDevice();
    CLightControlUI* panel = device != nullptr ? device->LightPanel() : nullptr;
    if (panel != nullptr) {
        const std::wstring text = panel->GetAudioEditText(component);
        ApplyAudioLight(*device, WithEditedComponent(PanelAudioLight(*device, false), component, text));
    }
}

void CMainWnd::ApplyAudioColourOption(int n) {
    CZanithUSBDevice* device = CurrentDevice();
    CLightControlUI* panel = device != nullptr ? device->LightPanel() : nullptr;
    if (panel != nullptr) {
        const UiColor colour = panel->GetLightAudioColor(n);
        ApplyAudioLight(*device, WithPresetColour(PanelAudioLight(*device, true), colour));
    }
}

void CMainWnd::ClearAudioBackground() {
    if (CZanithUSBDevice* device = CurrentDevice()) {
        ApplyAudioLight(*device, WithoutBackground(PanelAudioLight(*device, true)));
    }
}

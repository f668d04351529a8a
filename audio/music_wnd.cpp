/*
 * Drives the sound style dialog from its controls' notifications. SetStyles copies a set and
 * pushes it into the options, name edits and sliders. Notify routes clicks, option changes, slider
 * moves and focus loss to handlers that update m_styles. The sliders show the current style's
 * colour, and a slider move writes into the style whose option is selected. Controls are looked up
 * by name each time, so a layout missing one loses only that part.
 */
#include "audio/music_wnd.h"

#include "platform/debug.h"
#include "ui/edit.h"
#include "ui/notifications.h"
#include "ui/option.h"
#include "ui/paint_manager.h"
#include "ui/progress.h"

namespace {
constexpr const wchar_t* kOptionPrefix = L"audio_select_tab";
constexpr const wchar_t* kNamePrefix = L"audio_edit_name";

// The slider of each colour component.
struct ComponentSlider {
    const wchar_t* name;
    uint8_t AudioStyleColour::*component;
};
constexpr ComponentSlider kSliders[] = {{L"audio_r_slider", &AudioStyleColour::red},
                                        {L"audio_g_slider", &AudioStyleColour::green},
                                        {L"audio_b_slider", &AudioStyleColour::blue}};

std::wstring Numbered(const wchar_t* prefix, int style) {
    // Styles are 0-based but the names are 1-based, so style 0 gives "audio_select_tab1".
    return prefix + std::to_wstring(style + 1);
}

// The style a name with the prefix and 1-4 stands for, or -1.
int StyleOf(const std::wstring& name, const wchar_t* prefix) {
    // Compares against each numbered name instead of parsing the suffix, so "audio_select_tab5" or
    // "audio_select_tab01" gives -1.
    for (int style = 0; style < kAudioStyleCount; ++style) {
        if (name == Numbered(prefix, style)) {
            return style;
        }
    }
    return -1;
}
}  // namespace

bool CMusicWnd::Prepare(CWindowUI* owner) {
    return Create(owner, L"  ", {kWidth96, kHeight96}, kWindowTool);
}

void CMusicWnd::SetWindowScale(int dpi) {
    if (!CPaintManagerUI::IsValidDPI(dpi)) {
        DebugLine(L"SET_WND DPI SET ERROR");
        dpi = 96;
    }
    PaintManager().SetDPI(dpi);
}

template <class T>
T* CMusicWnd::Control(const std::wstring& name) const {
    T* control = FindControl<T>(name);
    if (control == nullptr) {
        DebugLine(L"music: no control " + name);
    }
    return control;
}

void CMusicWnd::SetStyles(const AudioStyleSet& styles) {
    m_styles = styles;
    ShowStyles();
}

void CMusicWnd::ShowStyles() {
    for (const ComponentSlider& entry : kSliders) {
        if (auto* slider = Control<CSliderUI>(entry.name)) {
            // The range is set before ShowColour sets the values, so values 0-9 land inside it.
            slider->SetMinValue(0);
            slider->SetMaxValue(kTopSliderValue);
        }
    }
    for (int style = 0; style < kAudioStyleCount; ++style) {
        if (auto* option = Control<COptionUI>(Numbered(kOptionPrefix, style))) {
            option->Selected(style == m_styles.current, false);
        }
        if (auto* edit = Control<CEditUI>(Numbered(kNamePrefix, style))) {
            edit->SetText(m_styles.names[style]);
        }
    }
    ShowColour(m_styles.current);
}

void CMusicWnd::ShowColour(int style) {
    for (const ComponentSlider& entry : kSliders) {
        if (auto* slider = Control<CSliderUI>(entry.name)) {
            slider->SetValue(m_styles.colours[style].*entry.component);
        }
    }
}

int CMusicWnd::SelectedStyle() const {
    for (int style = 0; style < kAudioStyleCount; ++style) {
        // Reads the options rather than m_styles.current. It uses FindControl, not Control, so a
        // missing option logs nothing here.
        auto* option = FindControl<COptionUI>(Numbered(kOptionPrefix, style));
        if (option != nullptr && option->IsSelected()) {
            return style;
        }
    }
    return 0;
}

void CMusicWnd::OnStyleSelected(int style) {
    m_styles.current = static_cast<uint8_t>(style);
    ShowColour(style);
}

void CMusicWnd::OnSlider(CSliderUI& slider) {
    for (const ComponentSlider& entry : kSliders) {
        if (slider.GetName() == entry.name) {
            // The slider's 0-9 value fits a byte. A slider with none of the three names changes
            // nothing.
            m_styles.colours[SelectedStyle()].*entry.component = static_cast<uint8_t>(slider.GetValue());
        }
    }
}

void CMusicWnd::OnNameLeft(int style) {
    auto* edit = Control<CEditUI>(Numbered(kNamePrefix, style));
    if (edit == nullptr) {
        return;
    }
    // An empty name is replaced before it is stored, so a style never keeps an empty name once its
    // edit loses focus.
    if (edit->GetText().empty()) {
        edit->SetText(DefaultStyleName(style));
    }
    m_styles.names[style] = edit->GetText();
}

void CMusicWnd::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const std::wstring& name = msg.pSender->GetName();
    const std::wstring& type = msg.sType;
    if (type == kNotifyClick && name == L"okbtn") {
        Close(kMusicWndOk);
    } else if (type == kNotifyClick && name == L"closebtn") {
        Close(0);
    } else if (type == kNotifySelectChanged && StyleOf(name, kOptionPrefix) >= 0) {
        // Selection changes also arrive for the option losing its selection. Only the option
        // becoming selected changes the current style.
        if (static_cast<COptionUI*>(msg.pSender)->IsSelected()) {
            OnStyleSelected(StyleOf(name, kOptionPrefix));
        }
    } else if (type == kNotifyValueChanged || type == kNotifyMoveValueChanged) {
        // Any slider's change comes here, and OnSlider matches it by name.
        if (auto* slider = dynamic_cast<CSliderUI*>(msg.pSender)) {
            OnSlider(*slider);
        }
    } else if (type == kNotifyKillFocus && StyleOf(name, kNamePrefix) >= 0) {
        OnNameLeft(StyleOf(name, kNamePrefix));
    }
}

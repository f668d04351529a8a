// The lighting panel's audio section: the keyboard's sound display settings.
#include "devices/light_control_ui.h"
#include "platform/debug.h"
#include "ui/color_palette.h"
#include "ui/combo.h"
#include "ui/option.h"

namespace {
constexpr uint8_t kRingsPattern = 3;  // colours come from the wheel: the colour controls do nothing
constexpr const wchar_t* kAudioEdits[] = {L"deng_audioedit_R", L"deng_audioedit_G", L"deng_audioedit_B"};

UiColor ArgbOf(uint8_t red, uint8_t green, uint8_t blue) {
    return kNoPaletteColour | static_cast<UiColor>(red) << 16 | static_cast<UiColor>(green) << 8 | blue;
}
}  // namespace

void CLightControlUI::ShowAudioColour(uint8_t red, uint8_t green, uint8_t blue) {
    const uint8_t channels[] = {red, green, blue};
    for (size_t i = 0; i < 3; ++i) {
        SetNumber(kAudioEdits[i], channels[i]);
    }
    const UiColor colour = ArgbOf(red, green, blue);
    if (auto* palette = FindAs<CColorPaletteUI>(L"deng_audioColor_Pallet")) {
        palette->SetSelectColor(colour);
    }
    Find(L"deng_audiocolordp_btn")->SetBkColor(colour);
}

void CLightControlUI::SetAudioLightInfo(const AudioLightRecord& record) {
    m_audio = record;
    auto* combo = FindAs<CComboUI>(L"light_combo_audiomodeSelect");
    if (combo == nullptr) {
        DebugLine(L" SetAudioLightInfo control is NULL");
        return;
    }
    if (Find(L"deng_audiocolordp_btn") == nullptr) {
        DebugLine(L"GetAudioLightInfo control is NULL");
        return;
    }
    combo->SelectItem(record.audioMode, false, false);
    const bool foreground = record.colorType != 0;
    if (foreground) {
        ShowAudioColour(record.foreRed, record.foreGreen, record.foreBlue);
    } else {
        ShowAudioColour(record.backRed, record.backGreen, record.backBlue);
    }
    if (auto* check = FindAs<COptionUI>(L"audio_FgColor_check")) {
        check->Selected(foreground, false);
    }
    if (auto* check = FindAs<COptionUI>(L"audio_BkColor_check")) {
        check->Selected(!foreground, false);
    }
    if (auto* wheel = FindAs<COptionUI>(L"deng_7audiocolor_check")) {
        wheel->SetEnabled(foreground);
        if (foreground) {
            wheel->Selected(record.sevenColor != 0, false);
        }
    }
    const bool colours = record.audioMode != kRingsPattern;
    Enable(L"light_audiocolor_layout", colours);
    Enable(L"audiocolorpallet_layout", colours);
}

AudioLightRecord CLightControlUI::GetAudioLightInfo(bool readColour) {
    auto* combo = FindAs<CComboUI>(L"light_combo_audiomodeSelect");
    CControlUI* swatch = Find(L"deng_audiocolordp_btn");
    auto* wheel = FindAs<COptionUI>(L"deng_7audiocolor_check");
    auto* back = FindAs<COptionUI>(L"audio_BkColor_check");
    auto* fore = FindAs<COptionUI>(L"audio_FgColor_check");
    if (combo == nullptr || swatch == nullptr || wheel == nullptr || back == nullptr || fore == nullptr) {
        DebugLine(L"GetAudioLightInfo control is NULL");
        return m_audio;
    }
    if (combo->GetCurSel() >= 0) {
        m_audio.audioMode = static_cast<uint8_t>(combo->GetCurSel());
    }
    m_audio.sevenColor = wheel->IsSelected() ? 1 : 0;
    // Both boxes ticked: the one just ticked wins, the opposite of what was edited before.
    const bool background = back->IsSelected() && (!fore->IsSelected() || m_audio.colorType == 1);
    m_audio.colorType = background ? 0 : 1;
    if (readColour) {
        const UiColor colour = swatch->GetBkColor();
        const auto red = static_cast<uint8_t>(colour >> 16);
        const auto green = static_cast<uint8_t>(colour >> 8);
        const auto blue = static_cast<uint8_t>(colour);
        if (background) {
            m_audio.backRed = red, m_audio.backGreen = green, m_audio.backBlue = blue;
        } else {
            m_audio.foreRed = red, m_audio.foreGreen = green, m_audio.foreBlue = blue;
        }
    }
    return m_audio;
}

UiColor CLightControlUI::GetLightAudioColor(int n) {
    const std::wstring name = L"audiocolor_option_" + std::to_wstring(n);
    DebugLine(name);
    DebugLine(L"GetLightAudioColor");
    CControlUI* option = Find(name);
    return option != nullptr ? option->GetBkColor() : 0;
}

UiColor CLightControlUI::GetAudioPaletteColor() {
    auto* palette = FindAs<CColorPaletteUI>(L"deng_audioColor_Pallet");
    return palette != nullptr ? palette->GetSelectColor() : kNoPaletteColour;
}

std::wstring CLightControlUI::GetAudioEditText(int component) {
    if (component < 0 || component > 2) {
        return {};
    }
    CControlUI* edit = Find(kAudioEdits[component]);
    if (edit == nullptr) {
        DebugLine(L"GetLightAudioColor control is NULL");
        return {};
    }
    return edit->GetText();
}
